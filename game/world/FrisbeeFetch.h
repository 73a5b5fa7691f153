#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class ToyFrisbee;

// A pup that fetches the lawn's frisbee: half a second after it has come down more than 3 m
// from where it is thrown from, the pup runs to it, takes it in its mouth, brings it back to the
// throw point, puts it down and sits beside it wagging. It never goes for a frisbee that is
// flying or held, and gives up a run when the frisbee is picked up or thrown again.
class FrisbeeFetch : public pt::Component {
 public:
  enum State { Sitting = 0, Running = 1, Returning = 2, Heading = 3 };

  static constexpr double kDelay = 0.5;      // seconds the frisbee lies before the run
  static constexpr float kFarEnough = 3.0f;  // metres from the throw point worth a fetch
  static constexpr float kReach = 0.55f;     // metres at which the pup takes it
  static constexpr float kArrive = 0.15f;

  float runSpeed = 4.5f;  // metres a second
  int state = Sitting;
  float waited = 0;      // seconds the frisbee has lain far away
  pt::Vec3 sitSpot{0};   // where the pup sits between fetches (its start)
  pt::Vec3 dropSpot{0};  // where it puts the frisbee down
  pt::Handle<pt::Animator> animator;

  static void Reflect(pt::TypeBuilder<FrisbeeFetch>& t);

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool MoveTowards(const pt::Vec3& target, float dt);  // true on arrival
  void Sit();
  void SetMoving(bool moving);
  bool started_ = false;
};
