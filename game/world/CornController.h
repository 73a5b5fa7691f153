#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

// A toy the dog can carry (a tennis ball, a stick). Picked up, it hangs from the dog's mouth in
// the pose of `mouseTran` with its physics off; dropped, it goes back under `parent`, never
// below that parent's ground level, and falls again.
class CornController : public pt::Component {
 public:
  pt::Handle<pt::Collider> coll;        // found on the toy when not set
  pt::Handle<pt::Rigidbody> rigid;      // found on the toy when not set
  pt::Handle<pt::Transform> mouseTran;  // its local pose is the carry pose
  pt::Handle<pt::Transform> parent;     // where a dropped toy goes; the parent at start if unset

  static void Reflect(pt::TypeBuilder<CornController>& t);

  void Awake() override;

  // Picks the toy up onto `_parent`; with `_coll` clear its collider and physics go off.
  void SetMouseOn(pt::Transform* _parent, bool _coll);
  // By name (one argument): picks up onto that object with the physics off.
  void SetMouseOnObject(pt::GameObject* _parent);
  void SetMouseDown();
};
