#include "game/world/VitalBarLookAt.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

PT_REGISTER_COMPONENT(VitalBarLookAt);

void VitalBarLookAt::Reflect(pt::TypeBuilder<VitalBarLookAt>& t) {
  using C = VitalBarLookAt;
  t.Field("rotation", &C::rotation)
      .Field("worldCamera", &C::worldCamera)
      .Field("lookAtCamera", &C::lookAtCamera)
      .Field("updateLookupReference", &C::updateLookupReference)
      .Field("cameraReference", &C::cameraReference)
      .Field("canvas", &C::canvas)
      .Field("lookPosition", &C::lookPosition);
}

void VitalBarLookAt::Update() {
  if (!canvas) {
    canvas = GetComponent<pt::Canvas>();
    // Said once: a bar built without its canvas would otherwise fill the log every frame.
    if (!canvas && !reportedNoCanvas_) {
      pt::Log::Error("This object should be placed under a canvas");
      reportedNoCanvas_ = true;
    }
  }
  if (!cameraReference || updateLookupReference)
    cameraReference = pt::Handle<pt::Camera>(worldCamera.Find(GetEngine()));
  if (!cameraReference || !canvas) return;

  pt::Transform& t = GetTransform();
  if (canvas->renderMode != pt::RenderMode::WorldSpace || !lookAtCamera) {
    t.SetEulerAngles(rotation);
    return;
  }
  const pt::Vec3 own = t.Position();
  const pt::Vec3 cam = cameraReference->GetTransform().Position();
  lookPosition = pt::Vec3(cam.x, own.y, cam.z);
  const pt::Vec3 away = own - lookPosition;
  // A camera straight above leaves no direction to turn to: keep the last one.
  if (away.x * away.x + away.z * away.z < 1e-8f) return;
  t.SetForward(away);
}
