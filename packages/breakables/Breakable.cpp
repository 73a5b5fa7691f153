/*
 * Swaps an intact model for loose pieces and back again. Awake records where each piece sits,
 * BreakAt switches the objects over and pushes the pieces, and Restore returns them to the
 * recorded poses. Collisions and Break() both end in BreakAt, where `broken` turns a second break
 * into a no-op until Restore clears it.
 */
#include "packages/breakables/Breakable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

PT_REGISTER_COMPONENT(Breakable);

void Breakable::Reflect(TypeBuilder<Breakable>& t) {
  t.Field("strength", &Breakable::strength)
      .Field("pushForce", &Breakable::pushForce)
      .Field("intact", &Breakable::intact)
      .Field("pieces", &Breakable::pieces)
      .Field("crashSound", &Breakable::crashSound)
      .Field("dust", &Breakable::dust)
      .Field("broken", &Breakable::broken)
      .Method("Break", &Breakable::Break)
      .Method("Restore", &Breakable::Restore);
}

void Breakable::Awake() {
  KeepPieces();
  if (GameObject* p = pieces.Get()) p->SetActive(broken);
  if (GameObject* m = intact.Get()) m->SetActive(!broken);
}

// Records only the direct children of `pieces`; anything deeper is neither pushed nor put back by
// itself. Poses are local, so they stay right when the whole object moves.
void Breakable::KeepPieces() {
  pieces_.clear();
  GameObject* p = pieces.Get();
  if (!p) return;
  for (Transform* child : p->GetTransform().Children())
    pieces_.push_back({Handle<Transform>(child), child->LocalPosition(), child->LocalRotation()});
}

void Breakable::OnCollisionEnter(const Collision& collision) {
  // An impact at exactly `strength` leaves it whole: with 4, a hit of 4 m/s does nothing.
  if (broken || glm::length(collision.relativeVelocity) <= strength) return;
  BreakAt(collision.ContactCount() > 0 ? collision.GetContact(0).point
                                       : collision.transform->Position());
}

void Breakable::Break() {
  BreakAt(GetTransform().Position());
}

void Breakable::BreakAt(const Vec3& point) {
  if (broken) return;
  broken = true;
  for (Collider* c : GetGameObject().GetComponents<Collider>()) c->SetEnabled(false);
  if (GameObject* m = intact.Get()) m->SetActive(false);
  if (GameObject* p = pieces.Get()) p->SetActive(true);
  for (const Piece& piece : pieces_) {
    Transform* t = piece.transform.Get();
    if (!t) continue;
    if (Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>()) {
      Vec3 away = t->Position() - point;
      // A piece within 0.1 mm of the hit has no usable direction, and normalizing it would divide
      // by about zero, so it goes straight up.
      away = glm::dot(away, away) > 1e-8f ? glm::normalize(away) : Vec3(0, 1, 0);
      // The lift is added after normalizing, so the impulse depends on direction: with `pushForce`
      // 2.5 a piece straight above the hit gets 3.75, one straight below 1.25.
      body->AddForce((away + Vec3(0, 0.5f, 0)) * pushForce, ForceMode::Impulse);
    }
  }
  if (AudioSource* a = crashSound.Get()) a->Play();
  if (ParticleSystem* d = dust.Get()) d->Play();
}

void Breakable::Restore() {
  for (const Piece& piece : pieces_) {
    Transform* t = piece.transform.Get();
    if (!t) continue;
    t->SetLocalPosition(piece.position);
    t->SetLocalRotation(piece.rotation);
    if (Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>()) {
      // Clears the motion left from the break before the pieces are hidden.
      body->SetVelocity(Vec3(0));
      body->SetAngularVelocity(Vec3(0));
    }
  }
  if (GameObject* p = pieces.Get()) p->SetActive(false);
  if (GameObject* m = intact.Get()) m->SetActive(true);
  for (Collider* c : GetGameObject().GetComponents<Collider>()) c->SetEnabled(true);
  broken = false;
}

}  // namespace pt
