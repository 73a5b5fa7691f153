/*
 * Registers the two door classes and exposes their fields and tap handler by name. The swing
 * itself is done by their shared base, TapDoorLeaf, and the classes differ in the angle they pass
 * to it.
 */
#include "game/scenery/OpenDoor.h"

#include "game/scenery/OpenDoor_inverse.h"

PT_REGISTER_COMPONENT(OpenDoor);
PT_REGISTER_COMPONENT(OpenDoor_inverse);

void OpenDoor::Reflect(pt::TypeBuilder<OpenDoor>& t) {
  using C = OpenDoor;
  // OnMouseDown is inherited, so its pointer has a base class's type; the cast turns it into a
  // member pointer of C.
  t.Field("smooth", &C::smooth)
      .Field("DoorOpenAngle", &C::DoorOpenAngle)
      .Field("open", &C::open)
      .Field("door", &C::door)
      .Method("OnMouseDown", static_cast<void (C::*)()>(&C::OnMouseDown));
}

void OpenDoor_inverse::Reflect(pt::TypeBuilder<OpenDoor_inverse>& t) {
  using C = OpenDoor_inverse;
  t.Field("smooth", &C::smooth)
      .Field("DoorOpenAngle", &C::DoorOpenAngle)
      .Field("open", &C::open)
      .Field("defaultRot", &C::defaultRot)
      .Field("openRot", &C::openRot)
      .Field("door", &C::door)
      .Method("OnMouseDown", static_cast<void (C::*)()>(&C::OnMouseDown));
}

void OpenDoor_inverse::Start() {
  // Must come first: the base works out the two angles mirrored below.
  TapDoorLeaf::Start();
  defaultRot = shutEuler_;
  openRot = openEuler_;
}
