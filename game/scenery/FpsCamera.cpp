/*
 * Applies mouse movement to the object's rotation each frame, on the one axis chosen by `axes`.
 * Looking both ways takes two of these components with different settings.
 */
#include "game/scenery/FpsCamera.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

PT_REGISTER_COMPONENT(FpsCamera);

void FpsCamera::Reflect(pt::TypeBuilder<FpsCamera>& t) {
  using C = FpsCamera;
  t.Field("axes", &C::axes)
      .Field("minumumVert", &C::minumumVert)
      .Field("maximumVert", &C::maximumVert)
      .Field("sensHorizontal", &C::sensHorizontal)
      .Field("sensVertical", &C::sensVertical)
      .Field("_rotationX", &C::_rotationX);
}

void FpsCamera::Update() {
  const pt::Input& in = GetEngine().GetService<pt::Input>();
  pt::Transform& t = GetTransform();
  if (axes == RotationAxis::MouseY) {
    // The pitch is kept in `_rotationX` rather than read back from the transform, so the limits
    // apply to a plain signed angle. At 40, an axis value of -1 with sensitivity 10 gives 50,
    // which is held at 45.
    _rotationX -= in.GetAxis("Mouse Y") * sensVertical;
    _rotationX = pt::math::Clamp(_rotationX, minumumVert, maximumVert);
    // The current yaw is kept and any roll is removed.
    t.SetLocalEulerAngles(pt::Vec3(_rotationX, t.LocalEulerAngles().y, 0));
  } else if (axes == RotationAxis::MouseX) {
    t.Rotate(pt::Vec3(0, 1, 0), in.GetAxis("Mouse X") * sensHorizontal, pt::Space::Self);
  }
}
