/*
 * Turns the height of one body-fixed point into a lift factor, then into a force applied at that
 * point, so an offset from the centre of mass also tilts the body. Nothing happens without the
 * rigidbody that Start looks up.
 */
#include "game/world/ShipFloatAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

PT_REGISTER_COMPONENT(ShipFloatAI);

void ShipFloatAI::Reflect(pt::TypeBuilder<ShipFloatAI>& t) {
  using C = ShipFloatAI;
  t.Field("waterLevel", &C::waterLevel)
      .Field("floatHeight", &C::floatHeight)
      .Field("bounceDamp", &C::bounceDamp)
      .Field("buoyancyCentreOffset", &C::buoyancyCentreOffset)
      .Field("actionPoint", &C::actionPoint)
      .Field("uplift", &C::uplift)
      .Field("body", &C::body)
      .Field("PMC", &C::PMC);
}

void ShipFloatAI::Start() {
  body = GetComponent<pt::Rigidbody>();
}

void ShipFloatAI::FixedUpdate() {
  if (PMC && !PMC->isSwim) return;
  pt::Rigidbody* rb = body.Get();
  if (!rb) return;
  if (!(floatHeight > 0)) {
    // The fade divides by it: zero or less would throw the body to infinity (or NaN).
    if (!warnedHeight_) {
      warnedHeight_ = true;
      pt::Log::Warning("ShipFloatAI (" + GetGameObject().Path() +
                       "): floatHeight must be above 0, no lift");
    }
    return;
  }
  const pt::Transform& t = GetTransform();
  actionPoint = t.Position() + t.Rotation() * buoyancyCentreOffset;
  // With waterLevel 0 and floatHeight 2, a point at height 1 gives 0.5, at 0 gives 1 and at -2
  // gives 2.
  const float f = 1.0f - (actionPoint.y - waterLevel) / floatHeight;
  if (!(f > 0)) return;
  // Rising weakens the lift: a factor of 0.5 at 2 units per second with bounceDamp 0.05 becomes
  // 0.4. Sinking strengthens it.
  uplift = -pt::Physics::Gravity() * (f - rb->Velocity().y * bounceDamp);
  rb->AddForceAtPosition(uplift, actionPoint);
}
