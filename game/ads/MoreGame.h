#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AppInfo.h"

// A row of up to three icon slots advertising other apps, picked at random from `applist`, one
// from each third of it (with 9 apps: one of 0-2, one of 3-5, one of 6-8); a tap on slot i
// opens that app's store page.
class MoreGame : public pt::Component {
 public:
  std::vector<AppInfo> applist;
  std::vector<int32_t> currentApp;  // the apps in the slots, slot by slot
  std::vector<pt::Handle<pt::Image>> iconImage;
  std::vector<pt::Handle<pt::Text>> iconTitle;  // parallel to iconImage

  static void Reflect(pt::TypeBuilder<MoreGame>& t);
  void Start() override;
  void ClickMoreApp(int _index);
};
