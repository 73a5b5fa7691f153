#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "packages/nav_markers/MarkerPlacement.h"

namespace pt {

class CanvasScaler;
class Image;
class NavigationMarker;
class RectTransform;
class Text;

// Put on the player: shows every live navigation marker on the screen, as seen through the
// player's camera. A target in view gets its badge over it with the distance ("24 m"); one off
// screen or behind the camera gets its badge at the edge of the safe area with an arrow
// pointing the way. The badges are drawn on a screen canvas of their own, under the HUD, and
// never catch a tap. Placement runs after the late hooks, when the camera has moved.
class OnScreenNavigator : public Component {
 public:
  Handle<Camera> playerCamera;  // the main camera when unset
  float edgeMargin = 16;        // UI units kept clear inside the safe area
  float badgeSize = 64;         // UI units
  float bottomReserve = 0;      // UI units at the bottom kept for the on-screen controls

  static void Reflect(TypeBuilder<OnScreenNavigator>& t);
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The camera on `cameraObject` (the spawner hands over the main camera's object).
  void SetPlayerCamera(GameObject* cameraObject);
  // Places every live marker now.
  void Refresh();

  GameObject* Overlay() const { return canvas_.Get(); }
  // The camera's view as the placement needs it.
  static MarkerView ViewOf(const Camera& camera);
  // The box badges' centres stay in: the safe area shrunk by the margin, half a badge and the
  // room for an arrow.
  Vec4 BadgeArea(float scale) const;

 private:
  struct Widget {
    Handle<GameObject> root, arrowObject, labelObject;
    Handle<RectTransform> rect, arrowRect;
    Handle<Image> badge, icon, arrow;
    Handle<Text> letter, distance, label;
    const NavigationMarker* shows = nullptr;  // whose look it has now
    int meters = -1;
    int arrowIndex = -1;
  };
  void BuildOverlay();
  Widget& WidgetAt(size_t index);
  void Dress(Widget& w, const NavigationMarker& marker);
  static void Hide(Widget& w);

  Handle<GameObject> canvas_;
  Handle<CanvasScaler> scaler_;
  std::vector<Widget> widgets_;
  int hook_ = -1;
};

}  // namespace pt
