/*
 * Switches a toy between carried and dropped by changing its parent together with its collider and
 * rigid body. Awake fills in the references left unset, including the parent that SetMouseDown
 * later returns the toy to.
 */
#include "game/world/CornController.h"

PT_REGISTER_COMPONENT(CornController);

void CornController::Reflect(pt::TypeBuilder<CornController>& t) {
  using C = CornController;
  t.Field("coll", &C::coll)
      .Field("rigid", &C::rigid)
      .Field("mouseTran", &C::mouseTran)
      .Field("parent", &C::parent)
      .Method("SetMouseOn", &C::SetMouseOnObject)
      .Method("SetMouseDown", &C::SetMouseDown);
}

void CornController::Awake() {
  if (!coll) coll = GetGameObject().GetComponent<pt::Collider>();
  if (!rigid) rigid = GetGameObject().GetComponent<pt::Rigidbody>();
  if (!parent) parent = GetTransform().Parent();
}

void CornController::SetMouseOn(pt::Transform* _parent, bool _coll) {
  if (!_coll) {
    if (coll) coll->SetEnabled(false);
    if (rigid) {
      rigid->SetUseGravity(false);
      rigid->SetKinematic(true);
    }
  }
  // The world pose need not be kept, since the local pose is set right after. Without `mouseTran`
  // the toy sits unrotated at the new parent's origin.
  GetTransform().SetParent(_parent, false);
  GetTransform().SetLocalPosition(mouseTran ? mouseTran->LocalPosition() : pt::Vec3(0));
  GetTransform().SetLocalRotation(mouseTran ? mouseTran->LocalRotation() : pt::Quat(1, 0, 0, 0));
}

void CornController::SetMouseOnObject(pt::GameObject* _parent) {
  SetMouseOn(_parent ? &_parent->GetTransform() : nullptr, false);
}

void CornController::SetMouseDown() {
  if (coll) coll->SetEnabled(true);
  // Keeps the world pose, so the toy drops from where it was carried. A local height of -0.2 is
  // then raised to 0 before gravity comes back on.
  GetTransform().SetParent(parent.Get(), true);
  pt::Vec3 local = GetTransform().LocalPosition();
  if (local.y < 0) {
    local.y = 0;
    GetTransform().SetLocalPosition(local);
  }
  if (rigid) {
    rigid->SetUseGravity(true);
    rigid->SetKinematic(false);
  }
}
