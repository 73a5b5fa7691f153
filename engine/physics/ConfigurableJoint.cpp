/*
 * Holds a joint's settings and its registration with the physics world, which owns the work of
 * connecting. The settings are packed into a signature of floats, so one array comparison shows
 * whether any of them changed. The connected body is not part of that signature and has to be
 * compared separately.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
  if (world_) world_->Forget(*this);
}

void ConfigurableJoint::Awake() {
  // Registration does not depend on a connected body, because Connect only sets the handle and may
  // be called much later.
  GetEngine().GetService<PhysicsWorld>().Register(*this);
}

void ConfigurableJoint::OnDestroy() {
  if (world_) world_->Forget(*this);
}

// Three motions share one float, two bits each, so their values must stay within 0 to 3. Locked,
// limited and free pack to 0 + 1 * 4 + 2 * 16 = 36; the largest result of the named motions is 42,
// which a float holds exactly. The last slot is unused and stays 0.
ConfigurableJoint::Signature ConfigurableJoint::MakeSignature() const {
  return {anchor.x,
          anchor.y,
          anchor.z,
          static_cast<float>(xMotion | yMotion << 2 | zMotion << 4),
          static_cast<float>(angularXMotion | angularYMotion << 2 | angularZMotion << 4),
          linearLimit,
          lowAngularXLimit,
          highAngularXLimit,
          angularYLimit,
          angularZLimit,
          enableCollision ? 1.0f : 0.0f,
          0};
}

void ConfigurableJoint::Reflect(TypeBuilder<ConfigurableJoint>& t) {
  t.Field("connectedBody", &ConfigurableJoint::connectedBody)
      .Field("anchor", &ConfigurableJoint::anchor)
      .Field("xMotion", &ConfigurableJoint::xMotion)
      .Field("yMotion", &ConfigurableJoint::yMotion)
      .Field("zMotion", &ConfigurableJoint::zMotion)
      .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
      .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
      .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
      .Field("linearLimit", &ConfigurableJoint::linearLimit)
      .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
      .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
      .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
      .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
      .Field("enableCollision", &ConfigurableJoint::enableCollision)
      .Method("Disconnect", &ConfigurableJoint::Disconnect);
}

PT_REGISTER_COMPONENT(ConfigurableJoint);

}  // namespace pt
