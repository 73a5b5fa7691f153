#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/finder/ObjectFinder.h"

// Keeps a bar (this object, under a canvas) over a followed scene object: on a screen-space
// canvas it is placed at the object's screen point and scaled with its distance to the camera;
// on a world-space canvas it stands at the object plus `offset`, facing the camera. With the
// dog known (`PlayerTrans`) the bar fades out as the dog moves away from the object, and is
// gone at 80 m.
class VitalBarFollow : public pt::Component {
 public:
  pt::Handle<pt::GameObject> followObject;
  pt::Vec3 offset{0};
  pt::ObjectFinder<pt::Camera> worldCamera{pt::kFindByTag, "/Main Camera", "MainCamera"};
  bool updateLookupReference = false;
  bool enableBasedScaling = false;
  float nearestDistance = 10;
  float farthestDistance = 30;
  float minScale = 0.4f;
  float maxScale = 1;
  pt::Vec2 initialScale{1, 1};
  pt::Handle<pt::Camera> cameraReference;
  pt::Handle<pt::Canvas> canvas;
  pt::Handle<pt::CanvasScaler> canvasScaler;
  pt::Handle<pt::RectTransform> rectTransform;
  pt::Handle<pt::Transform> PlayerTrans;
  pt::Vec4 ColorSet{1, 1, 1, 1};
  pt::Handle<pt::Image> BloodImage;
  pt::Handle<pt::Image> Blood;

  static constexpr float kFadeDistance = 80;

  static void Reflect(pt::TypeBuilder<VitalBarFollow>& t);
  void Update() override;

  void SetProgress(float progress);
  void Hide();
  void Show();
  void Destroy();
  pt::Vec2 CalculateScaleMultiplier(float distance) const;

 private:
  void PlaceOnScreen(const pt::Vec3& target);
  void PlaceInWorld(const pt::Vec3& target);
  // Shows or hides the images for a frame in which the followed object is behind the camera.
  void SetBehind(bool behind);

  // Found with the canvas: the bar's own rect and the canvas group that fades its other parts.
  pt::Handle<pt::RectTransform> barRect_;
  pt::Handle<pt::CanvasGroup> group_;
  bool reportedNoCanvas_ = false;
  bool reportedNoCamera_ = false;
  bool hiddenBehind_ = false;
};
