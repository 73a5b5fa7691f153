#include "game/world/BallControl.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

PT_REGISTER_COMPONENT(BallControl);

void BallControl::Reflect(pt::TypeBuilder<BallControl>& t) {
  using C = BallControl;
  t.Field("thrown", &C::thrown)
      .Field("floored", &C::floored)
      .Field("passed1", &C::passed1)
      .Field("passed2", &C::passed2)
      .Field("failed", &C::failed)
      .Field("goaled", &C::goaled)
      .Field("clear", &C::clear)
      .Field("ring", &C::ring)
      .Field("audioSource", &C::audioSource)
      .Field("thisRigidbody", &C::thisRigidbody)
      .Field("whoosh", &C::whoosh)
      .Method("SetThrown", &C::SetThrown)
      .Method("SetGoaled", &C::SetGoaled)
      .Method("SetFailed", &C::SetFailed)
      .Method("ResetBall", &C::ResetBall);
}

void BallControl::Awake() {
  audioSource = GetComponent<pt::AudioSource>();
  thisRigidbody = GetComponent<pt::Rigidbody>();
}

void BallControl::ResetBall() {
  failed = goaled = thrown = floored = passed1 = passed2 = false;
  clear = true;
}

void BallControl::Update() {
  if (failed || goaled) ResetBall();
  if (thrown && !failed && thisRigidbody && thisRigidbody->IsSleeping()) SetFailed();
}

// Between throws the ball lies in its cradle or is carried back; what it touches then belongs
// to no throw (a goal's second bounce is not a fail, and bounces before a throw do not count
// towards its floor contacts), so every rule below acts only while the ball is thrown.
void BallControl::OnTriggerEnter(pt::Collider& other) {
  if (!thrown || !other.IsTrigger()) return;
  const pt::GameObject& zone = other.GetGameObject();
  if (zone.Name() == kRingTrigger) {
    if (!passed2) passed1 = true;
  } else if (zone.Name() == kNetTrigger) {
    passed2 = true;
    if (passed1) {
      // The net slows the ball down.
      if (thisRigidbody) thisRigidbody->SetDrag(glm::length(thisRigidbody->Velocity()) / 2);
    } else {
      SetFailed();  // into the net from below
    }
  }
  if (zone.CompareTag(kDeadZoneTag)) SetFailed();
}

void BallControl::OnTriggerExit(pt::Collider& other) {
  if (!other.IsTrigger() || other.GetGameObject().Name() != kNetTrigger) return;
  if (thisRigidbody) thisRigidbody->SetDrag(0);
  if (thrown && passed1) SetGoaled();
}

void BallControl::OnTriggerStay(pt::Collider& other) {
  if (!thrown || goaled || !other.IsTrigger() || other.GetGameObject().Name() != kPlayZone) return;
  if (!thisRigidbody || !ring || passed2) return;
  const float vy = thisRigidbody->Velocity().y;
  const float below = ring->GetTransform().Position().y - GetTransform().Position().y;
  if (std::abs(vy) < 3 && below > 2) SetFailed();
}

void BallControl::OnCollisionEnter(const pt::Collision& collision) {
  if (!thrown || !collision.gameObject) return;
  if (collision.gameObject->CompareTag(kRingTag)) {
    clear = false;
  } else if (collision.gameObject->CompareTag(kFloorTag)) {
    if (floored)
      SetFailed();
    else
      floored = true;
  }
}

void BallControl::SetThrown() {
  thrown = true;
  OnThrow.Invoke();
  PlayWhoosh();
}

void BallControl::PlayWhoosh() {
  // No clips, or an empty slot: the throw goes on in silence.
  if (whoosh.empty() || !audioSource) return;
  const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(whoosh.size()));
  if (const pt::AudioClipPtr& clip = whoosh[static_cast<size_t>(pick)])
    audioSource->PlayOneShot(clip, 1.0f);
}

void BallControl::SetFailed() {
  if (failed || goaled) return;
  failed = true;
  OnFail.Invoke();
}

void BallControl::SetGoaled() {
  if (goaled || failed) return;
  goaled = true;
  OnGoal.Invoke(clear);
}
