#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/ThrowControl.h"

// The hoop court's aim assist, on the ball beside its ThrowControl. A flick's strength maps to
// the ball's speed one to one, and a clean goal from the cradle lies within about half a per
// cent of it: no finger is that exact. Right after a throw has left the finger (after the first
// physics step, once the throw's force is in the ball's velocity) the assist works out the speed
// along the same line that would drop the ball through the centre of `target`, and moves the
// ball's speed towards it by at most `window` (a fraction of the speed), after turning its
// heading straight at it when that is at most `maxTurn` degrees away (a throw further off to
// the side is left alone). Flicks near the right one score; far too soft or too hard ones still
// miss. A window of 0 leaves every throw as it was flicked.
class HoopAssist : public pt::Component {
 public:
  pt::Handle<pt::Transform> target;  // the ring's centre
  float window = 0.15f;              // most the speed changes, as a fraction of it
  float maxTurn = 5.0f;              // most the heading turns, in degrees

  static void Reflect(pt::TypeBuilder<HoopAssist>& t);

  void Start() override;
  void FixedUpdate() override;

  // The factor on `velocity`'s speed (launched from `from` under `gravity`, integrated in steps
  // of `step` seconds) that takes the ball's centre through `to` on its way down, heading
  // straight at it; 0 when no such throw exists along that line (aimed too flat, or backwards).
  static float NeededScale(const pt::Vec3& from, const pt::Vec3& velocity, const pt::Vec3& to,
                           const pt::Vec3& gravity, float step);

 private:
  void Assist(pt::Rigidbody& body);
  enum Phase { Idle, Launching, Done };
  Phase phase_ = Idle;
  pt::Handle<ThrowControl> thrower_;
  pt::Handle<pt::Rigidbody> body_;
};
