/*
 * Turns the collisions passed to Damage into effects, sounds, lost health and finally a single
 * break with a payout. Start has to run first: it builds the hidden models and effects, makes the
 * audio sources and gathers the intact renderers that later calls switch off. Damage gives the
 * impact feedback, then may lead to ShowDamaged or Break, which both hide those same renderers.
 * The `broken` flag lets a wreck go on reacting to hits without breaking or paying again.
 */
#include "game/world/CarBreakable.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/PlayerHud.h"
#include "game/state/AudioManager.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/QuestSignal.h"
#include "game/world/Rewards.h"

PT_REGISTER_COMPONENT(CarBreakable);

void CarBreakable::Reflect(pt::TypeBuilder<CarBreakable>& t) {
  using C = CarBreakable;
  // Running state such as `currentHp` and `broken` is registered beside the settings. `intact_` is
  // not, because Start gathers it from the scene.
  t.Field("UseHp", &C::UseHp)
      .Field("MaxHp", &C::MaxHp)
      .Field("CollisionTemplates", &C::CollisionTemplates)
      .Field("ExplosiveEffectsTemplates", &C::ExplosiveEffectsTemplates)
      .Field("VehicleSmokeTrans", &C::VehicleSmokeTrans)
      .Field("CollisionSounds", &C::CollisionSounds)
      .Field("BreakingSounds", &C::BreakingSounds)
      .Field("BrokenTemplates", &C::BrokenTemplates)
      .Field("ApplyExplosionForce", &C::ApplyExplosionForce)
      .Field("ExplosionForce", &C::ExplosionForce)
      .Field("ExplosionRadius", &C::ExplosionRadius)
      .Field("currentHp", &C::currentHp)
      .Field("broken", &C::broken)
      .Field("damageEffect", &C::damageEffect)
      .Field("CollisionAudio", &C::CollisionAudio)
      .Field("BreakAudio", &C::BreakAudio)
      .Field("PrespawnedDamage", &C::PrespawnedDamage)
      .Field("PrespawnedBroken", &C::PrespawnedBroken)
      .Field("PrespawnedCollisionObjects", &C::PrespawnedCollisionObjects);
}

// Adds a new source on each call, so the crash and break sounds have their own clips and one can
// be stopped without the other. The mixer group is taken from the audio manager's UI source;
// without a manager or that source the group is left as created.
pt::AudioSource* CarBreakable::MakeSource() {
  auto* source = GetGameObject().AddComponent<pt::AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.0f;  // heard from the car
  source->minDistance = 6.0f;
  if (AudioManager* audio = AudioManager::main.Get())
    if (audio->uiSource) source->outputAudioMixerGroup = audio->uiSource->outputAudioMixerGroup;
  return source;
}

// Builds the object at the car's pose and hides it without parenting it; the code that shows it
// attaches it to the car or a model. A failed instantiation gives null, so users of the stored
// handles test them first.
pt::Transform* CarBreakable::Prespawn(const std::string& path, const char* name) {
  const pt::Transform& t = GetTransform();
  pt::GameObject* object = GetEngine().Instantiate(path, t.Position(), t.Rotation());
  if (!object) return nullptr;
  object->SetActive(false);
  object->SetName(name);
  return &object->GetTransform();
}

void CarBreakable::Start() {
  if (!CollisionSounds.empty()) CollisionAudio = MakeSource();
  if (!BreakingSounds.empty()) BreakAudio = MakeSource();
  // Whatever the reflected fields held is overwritten here, so the car starts unbroken with full
  // health.
  broken = false;
  currentHp = MaxHp;
  // With nothing to swap in, the setup ends here and the model and effect handles below are not
  // filled.
  if (BrokenTemplates.empty()) {
    pt::Log::Warning("Destructible: object " + GetGameObject().Name() +
                     " has no BrokenTemplates assigned, disabling object");
    GetGameObject().SetActive(false);
    return;
  }
  // The check above makes front() and back() valid. A list with one entry serves for both, and two
  // separate instances are built from it.
  PrespawnedDamage = Prespawn(BrokenTemplates.front(), "Prespawned damage object");
  PrespawnedBroken = Prespawn(BrokenTemplates.back(), "Prespawned destructible object");
  // A failed spawn still takes its slot, because Damage, ShowDamaged and Break pick effects by
  // their position in the list.
  PrespawnedCollisionObjects.clear();
  for (const std::string& path : CollisionTemplates)
    PrespawnedCollisionObjects.emplace_back(Prespawn(path, "Prespawned destructible object"));
  for (auto* r : GetGameObject().GetComponents<pt::MeshRenderer>()) intact_.emplace_back(r);
  if (pt::Transform* model = GetTransform().Find(kIntact))
    for (auto* r : model->GetGameObject().GetComponentsInChildren<pt::MeshRenderer>(true))
      intact_.emplace_back(r);
}

// Prefers the first contact where either collider belongs to a rigid body, then the first contact
// of any kind. A collision without contacts gives the car's own position, so the caller gets a
// usable point in each case.
pt::Vec3 CarBreakable::HitPoint(const pt::Collision& collision) const {
  for (const pt::ContactPoint& c : collision.contacts) {
    const bool body = (c.otherCollider && c.otherCollider->AttachedRigidbody()) ||
                      (c.thisCollider && c.thisCollider->AttachedRigidbody());
    if (body) return c.point;
  }
  return collision.contacts.empty() ? GetTransform().Position() : collision.contacts[0].point;
}

namespace {

// One impact instance serves every hit, so it may still be active from the last one. Switching it
// off and on starts it afresh, and the particle systems are then played explicitly.
void Restart(pt::Transform& effect) {
  effect.GetGameObject().SetActive(false);
  effect.GetGameObject().SetActive(true);
  for (auto* p : effect.GetGameObject().GetComponentsInChildren<pt::ParticleSystem>()) p->Play();
}

// The list must not be empty, which both callers check. The index relies on Range leaving out its
// upper bound: three clips give 0, 1 or 2.
pt::AudioClipPtr Pick(pt::Engine& engine, const std::vector<pt::AudioClipPtr>& clips) {
  return clips[static_cast<size_t>(engine.GetRandom().Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

void CarBreakable::Damage(const pt::Collision& collision) {
  const size_t effects = PrespawnedCollisionObjects.size();
  // The impact sits second to last, so it needs two effects. With three it is index 1; with two it
  // is index 0, the same instance that ShowDamaged uses as smoke.
  if (effects >= 2) {
    if (pt::Transform* impact = PrespawnedCollisionObjects[effects - 2].Get()) {
      impact->SetParent(&GetTransform(), true);
      impact->SetPosition(HitPoint(collision));
      Restart(*impact);
    }
  }
  // A hit that lands while the break sound is still playing stays silent rather than sounding over
  // it.
  if (CollisionAudio && !CollisionSounds.empty() && !(BreakAudio && BreakAudio->IsPlaying())) {
    CollisionAudio->clip = Pick(GetEngine(), CollisionSounds);
    CollisionAudio->Play();
  }
  // A wreck gets the impact effect and sound above, but loses no health and cannot reach Break a
  // second time.
  if (broken) return;
  if (!UseHp) {
    Break(collision);
    return;
  }
  // The mass comes from the body in the collision record, else from the car's own body, else it is
  // 1. With 100 health and a mass of 10, a hit at speed 7.5 takes 75 and leaves 25, which shows
  // the damage; another at speed 3 takes 30 and breaks the car.
  const pt::Rigidbody* body =
      collision.rigidbody ? collision.rigidbody : GetComponent<pt::Rigidbody>();
  const float mass = body ? body->mass : 1.0f;
  currentHp -= glm::length(collision.relativeVelocity) * mass;
  if (currentHp > 0) {
    // `damageEffect` limits this to one time, and `effects > 0` guards the front() in ShowDamaged.
    // A hit that takes the health from above 30 straight to 0 or less skips the damaged look.
    if (currentHp <= kDamagedAt && !damageEffect && effects > 0) ShowDamaged(collision);
    return;
  }
  QuestSignal::Send(GetGameObject(), 0);
  QuestSignal::Send(GetGameObject(), 1);
  Break(collision);
}

// Only renderers are switched off. The car's object has to stay active, since the models shown in
// its place are its children and the audio sources sit on it. Break may repeat this after
// ShowDamaged without effect.
void CarBreakable::HideIntact() {
  for (auto& r : intact_)
    if (r) r->SetEnabled(false);
}

void CarBreakable::ShowDamaged(const pt::Collision& collision) {
  const pt::Transform& car = GetTransform();
  if (pt::Transform* smoke = PrespawnedCollisionObjects.front().Get()) {
    // With an anchor set, the smoke drops its old world pose and sits exactly on the anchor.
    // Otherwise it hangs from the damaged model and so disappears with it when Break switches that
    // model off.
    if (VehicleSmokeTrans) {
      smoke->SetParent(VehicleSmokeTrans.Get(), false);
      smoke->SetLocalPosition(pt::Vec3(0));
    } else if (PrespawnedDamage) {
      smoke->SetParent(PrespawnedDamage.Get(), true);
      smoke->SetPosition(HitPoint(collision));
    }
    smoke->GetGameObject().SetActive(true);
  }
  HideIntact();
  if (pt::Transform* model = PrespawnedDamage.Get()) {
    model->SetParent(&GetTransform(), true);
    // The model was built at the pose the car had at the start, so it is placed again in case the
    // car has moved since.
    model->SetPositionAndRotation(car.Position(), car.Rotation());
    model->GetGameObject().SetActive(true);
  }
  damageEffect = true;
}

void CarBreakable::Break(const pt::Collision& collision) {
  pt::Engine& engine = GetEngine();
  pt::Transform& car = GetTransform();
  if (!ExplosiveEffectsTemplates.empty())
    if (pt::GameObject* blast = engine.Instantiate(ExplosiveEffectsTemplates, &car)) {
      blast->GetTransform().SetPosition(car.Position());
      blast->SetActive(true);
    }
  HideIntact();
  if (PrespawnedDamage) PrespawnedDamage->GetGameObject().SetActive(false);
  if (pt::Transform* wreck = PrespawnedBroken.Get()) {
    wreck->SetParent(&car, true);
    wreck->SetPositionAndRotation(car.Position(), car.Rotation());
    wreck->GetGameObject().SetActive(true);
    // The wreck's flames, where the car was hit.
    if (!collision.contacts.empty() && !PrespawnedCollisionObjects.empty())
      if (pt::Transform* flames = PrespawnedCollisionObjects.back().Get()) {
        // As a child of the wreck the effect moves along with it. If the list has a single effect,
        // this is the smoke's instance, taken from wherever ShowDamaged had put it.
        flames->SetParent(wreck, true);
        flames->SetPosition(collision.contacts.front().point);
        flames->GetGameObject().SetActive(true);
      }
  }
  if (BreakAudio && !BreakingSounds.empty()) {
    // Damage has just started a crash sound for this same hit; it is cut so that the break sound
    // is heard alone.
    if (CollisionAudio) CollisionAudio->Stop();
    BreakAudio->clip = Pick(engine, BreakingSounds);
    BreakAudio->Play();
  }
  if (ApplyExplosionForce) {
    const pt::Vec3 centre = car.Position();
    std::vector<pt::Rigidbody*> pushed;
    for (pt::Collider* c : pt::Physics::OverlapSphere(centre, ExplosionRadius)) {
      pt::Rigidbody* body = c->AttachedRigidbody();
      // A body with several colliders is pushed once.
      if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
      pushed.push_back(body);
      body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius);
    }
  }
  broken = true;
  Pay();
}

// The two routes exclude each other: with a HUD the whole reward is handed to it and nothing is
// credited here, while without one the coins and experience are added directly and the tip text is
// not used.
void CarBreakable::Pay() {
  if (PlayerHud* hud = PlayerHud::main.Get()) {
    hud->ShowCoinParticle(kRewardCoins, kRewardExp, kRewardTips);
    return;
  }
  PlayerPrefsKey::AddGameCoins(kRewardCoins);
  Rewards::AddExperience(static_cast<float>(kRewardExp));
}
