#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Shows the bottom banner one frame after the screen starts, as a menu screen does once it
// has settled, and hides it when the screen goes, so it never covers the next screen's
// controls (the placeholder menu uses it until the real one takes over).
class ShowBannerOnStart : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<ShowBannerOnStart>& t);
  void Start() override;
  void OnDestroy() override;
  pt::Routine ShowBannerAds1();
};
