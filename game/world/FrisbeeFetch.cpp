/*
 * Runs a fetch as a cycle of four states: sit, run to the frisbee, carry it back, return to the
 * sitting place. Update advances it each frame from the shared ToyFrisbee instance and tells the
 * frisbee when it is taken and when it is put down. Without an instance the pup holds its state.
 * OnDisable cuts a fetch short and puts the pup back at `sitSpot`.
 */
#include "game/world/FrisbeeFetch.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/ToyFrisbee.h"

PT_REGISTER_COMPONENT(FrisbeeFetch);

void FrisbeeFetch::Reflect(pt::TypeBuilder<FrisbeeFetch>& t) {
  using C = FrisbeeFetch;
  t.Field("runSpeed", &C::runSpeed)
      .Field("state", &C::state)
      .Field("waited", &C::waited)
      .Field("sitSpot", &C::sitSpot)
      .Field("dropSpot", &C::dropSpot)
      .Field("animator", &C::animator);
}

namespace {
float Flat(const pt::Vec3& a, const pt::Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

void FrisbeeFetch::Start() {
  // Guarded so that a repeated Start keeps the first sitting place.
  if (!started_) {
    sitSpot = GetTransform().Position();
    started_ = true;
  }
  if (!animator) animator = GetComponentInChildren<pt::Animator>();
  // Moved by this component along the lawn, not by the physics.
  if (pt::Rigidbody* body = GetComponentInChildren<pt::Rigidbody>()) body->SetKinematic(true);
  Sit();
}

void FrisbeeFetch::SetMoving(bool moving) {
  if (pt::Animator* a = animator.Get()) {
    a->SetBool("Move", moving);
    a->SetFloat("MoveSpeed", moving ? 1.0f : 0.0f);
    a->SetBool("Stand", moving);
  }
}

void FrisbeeFetch::Sit() {
  state = Sitting;
  waited = 0;
  SetMoving(false);
}

bool FrisbeeFetch::MoveTowards(const pt::Vec3& target, float dt) {
  pt::Transform& t = GetTransform();
  const pt::Vec3 here = t.Position();
  pt::Vec3 to(target.x - here.x, 0, target.z - here.z);
  const float distance = glm::length(to);
  // Returning here also keeps a zero distance out of the division below.
  if (distance <= kArrive) return true;
  to /= distance;
  // Capped so the pup cannot overshoot. At 4.5 m/s and a 0.02 s frame the step is 0.09 m; from 0.2
  // m away that leaves 0.11 m, which counts as arrived.
  const float step = std::min(distance, runSpeed * dt);
  t.SetPosition(here + to * step);
  t.SetRotation(pt::math::LookRotation(to));
  return distance - step <= kArrive;
}

void FrisbeeFetch::Update() {
  ToyFrisbee* frisbee = ToyFrisbee::instance.Get();
  if (!frisbee) return;
  const float dt = GetEngine().GetTime().DeltaTime();
  const bool free = frisbee->GetCanDiao() && !frisbee->is_move_frisbee;
  switch (state) {
    case Sitting: {
      const pt::Vec3 back = frisbee->GetBackPosition();
      const bool far =
          back != pt::Vec3(0) && Flat(frisbee->GetToyFrisbeePosition(), back) > kFarEnough;
      // One frame with the frisbee in use or too near resets the wait, so the delay must pass
      // without a break.
      waited = free && far ? waited + dt : 0;
      if (waited >= kDelay) {
        // Copied now, so the drop point stays fixed for the whole fetch.
        dropSpot = back;
        state = Running;
        SetMoving(true);
      }
      break;
    }
    case Running:
      if (!free) {  // picked up or thrown again: back to its place
        state = Heading;
        break;
      }
      // The pup moves first; the second test then lets it take the frisbee from 0.55 m instead of
      // closing to 0.15 m.
      if (MoveTowards(frisbee->GetToyFrisbeePosition(), dt) ||
          Flat(GetTransform().Position(), frisbee->GetToyFrisbeePosition()) <= kReach) {
        frisbee->GetFrisBeeEnd();
        state = Returning;
      }
      break;
    case Returning:
      if (MoveTowards(dropSpot, dt)) {
        frisbee->GetFirsBeeBackEnd(dropSpot);
        state = Heading;
      }
      break;
    case Heading:
      if (MoveTowards(sitSpot, dt)) {
        Sit();
        if (pt::Animator* a = animator.Get()) a->SetTrigger("Happy");
      }
      break;
    default:
      // `state` is a plain reflected int, so a value outside the enum falls back to sitting.
      Sit();
  }
}

void FrisbeeFetch::OnDisable() {
  // Leaving the lawn with the frisbee in its mouth: it is put back, and the pup sits again.
  if (state == Returning) {
    if (ToyFrisbee* frisbee = ToyFrisbee::instance.Get()) frisbee->GetFirsBeeBackEnd(dropSpot);
  }
  if (state != Sitting) {
    GetTransform().SetPosition(sitSpot);
    Sit();
  }
}
