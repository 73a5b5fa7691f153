/*
 * Works out a door leaf's shut and open rotations once at start, then turns the leaf towards
 * whichever one `open` selects.
 */
#include "game/scenery/TapDoorLeaf.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void TapDoorLeaf::Start() {
  pt::Transform* leaf = door.Get();
  if (!leaf) return;
  shut_ = leaf->Rotation();
  // Multiplying on the left turns the leaf about the world's vertical, however it was placed.
  opened_ = pt::math::AngleAxis(DoorOpenAngle, pt::Vec3(0, 1, 0)) * shut_;
  shutEuler_ = leaf->EulerAngles();
  openEuler_ = shutEuler_ + pt::Vec3(0, DoorOpenAngle, 0);
  // Keeps Update from turning the leaf towards rotations that were never worked out.
  ready_ = true;
}

void TapDoorLeaf::Update() {
  pt::Transform* leaf = door.Get();
  if (!leaf || !ready_) return;
  // Each frame covers a share of the angle still left, so the leaf slows as it arrives: with
  // `smooth` 2 and a 0.02 second frame, 4 percent. The clamp stops a long frame from overshooting.
  const float t = pt::math::Clamp01(GetEngine().GetTime().DeltaTime() * smooth);
  leaf->SetRotation(pt::math::Slerp(leaf->Rotation(), open ? opened_ : shut_, t));
}
