#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class GlobalFlock;

// One bird of a flock: inside its home's box of air it now and then steers by the three
// flocking rules (towards the group and the shared goal, away from birds too close); outside it
// turns back towards the home. It flies forward at its own speed, which also paces its wings.
class Flock : public pt::Component {
 public:
  pt::Handle<GlobalFlock> myFlockManager;
  float rotationSpeed = 4.0f;
  float minSpeed = 2.0f;
  float maxSpeed = 4.0f;
  float speed = 0;
  float neighbourDistance = 5.0f;
  bool turning = false;

  static constexpr float kAvoidDistance = 2.5f;
  static constexpr int kRuleDice = 10;  // the rules run on one frame in ten, on average

  static void Reflect(pt::TypeBuilder<Flock>& t);
  void Start() override;
  void Update() override;

  // One steering step by the flocking rules over the birds of `home` (run on about one frame
  // in ten while the bird is inside its box). A bird with no neighbour keeps its heading.
  void ApplyRules(GlobalFlock& home, float dt);

 private:
  void TurnTowards(const pt::Vec3& direction, float dt);

  pt::Handle<pt::Animator> animator_;
};
