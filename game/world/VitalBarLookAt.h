#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "packages/finder/ObjectFinder.h"

// Keeps a world-space bar (a canvas on this object) facing the camera, turning about the
// vertical only; off world space, or with `lookAtCamera` clear, it holds the fixed `rotation`.
class VitalBarLookAt : public pt::Component {
 public:
  pt::Vec3 rotation{0};  // Euler degrees used when not facing the camera
  pt::ObjectFinder<pt::Camera> worldCamera{pt::kFindByTag, "/Main Camera", "MainCamera"};
  bool lookAtCamera = true;
  bool updateLookupReference = false;  // look the camera up again every frame
  pt::Handle<pt::Camera> cameraReference;
  pt::Handle<pt::Canvas> canvas;
  pt::Vec3 lookPosition{0};

  static void Reflect(pt::TypeBuilder<VitalBarLookAt>& t);
  void Update() override;

 private:
  bool reportedNoCanvas_ = false;
};
