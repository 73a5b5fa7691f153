#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Shows the bottom banner one frame after the screen starts, as a menu screen does once it
// has settled (the placeholder menu uses it until the real one takes over).
class ShowBannerOnStart : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<ShowBannerOnStart>& t);
  void Start() override;
  pt::Routine ShowBannerAds1();
};
