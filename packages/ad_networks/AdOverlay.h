#pragma once
#include <string>

#include "engine/core/Object.h"

namespace pt {
class Engine;
class GameObject;
class Image;
class Text;
class RectTransform;
}  // namespace pt

namespace pt::ads {

class AdNetworks;

// The adverts a player sees, on the canvas "AdNetworks" above every screen (it survives scene
// changes): the strips "AdNetworks/BannerTop" and "AdNetworks/BannerBottom", which catch only
// their own taps, and "AdNetworks/FullScreen", which swallows every tap beneath it. Each is
// marked "Test ad". Built on first use and again if something destroys it.
class AdOverlay {
 public:
  explicit AdOverlay(AdNetworks& networks);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Brings the drawing up to date with the networks (called at each frame start).
  void Refresh();

 private:
  struct Banner {
    Handle<GameObject> root;
    Handle<RectTransform> rect, ball;
    Handle<Text> title;
  };
  void Build();
  Banner BuildBanner(GameObject& parent, const std::string& name, bool top);
  void BuildFullScreen(GameObject& parent);
  void RefreshBanner(Banner& banner, bool top, float scale, double t);
  void RefreshFullScreen(double t);

  AdNetworks& networks_;
  Handle<GameObject> root_;
  Banner top_, bottom_;
  Handle<GameObject> fullScreen_, close_, skip_, countdownChip_;
  Handle<Text> kind_, countdown_;
  Handle<RectTransform> ball_, ballShadow_, cloud_, progress_;
  Handle<GameObject> progressTrack_;
};

}  // namespace pt::ads
