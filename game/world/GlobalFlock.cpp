#include "game/world/GlobalFlock.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/world/Flock.h"
#include "packages/quest/QuestMessageSender.h"

PT_REGISTER_COMPONENT(GlobalFlock);

void GlobalFlock::Reflect(pt::TypeBuilder<GlobalFlock>& t) {
  using C = GlobalFlock;
  t.Field("myFlock", &C::myFlock)
      .Field("birdTemplate", &C::birdTemplate)
      .Field("flightLimits", &C::flightLimits)
      .Field("numBirds", &C::numBirds)
      .Field("allBirds", &C::allBirds)
      .Field("goalPos", &C::goalPos)
      .Field("playerAvoidance", &C::playerAvoidance)
      .Field("returnPos", &C::returnPos)
      .Field("takeoffAud", &C::takeoffAud)
      .Field("playerAlert", &C::playerAlert)
      .Method("BirdSpeed", &C::BirdSpeed);
}

pt::Vec3 GlobalFlock::RandomPointInBox() {
  pt::Random& r = GetEngine().GetRandom();
  const pt::Vec3 home = GetTransform().Position();
  const float x = r.Range(-flightLimits.x, flightLimits.x);
  const float y = r.Range(-flightLimits.y, flightLimits.y);
  const float z = r.Range(-flightLimits.z, flightLimits.z);
  return home + pt::Vec3(x, y, z);
}

void GlobalFlock::Start() {
  myFlock = this;
  // Without a landing spot the goal stays where it is.
  if (pt::Transform* back = returnPos.Get()) goalPos = back->Position();
  if (playerAvoidance) takeoffAud = GetComponent<pt::AudioSource>();

  allBirds.clear();
  birds_.clear();
  if (numBirds > 0 && birdTemplate.empty()) {
    pt::Log::Error("GlobalFlock '" + GetGameObject().Path() + "': no bird template");
    return;
  }
  for (int i = 0; i < numBirds; ++i) {
    const pt::Vec3 at = RandomPointInBox();
    pt::GameObject* bird =
        GetEngine().Instantiate(birdTemplate, at, pt::Quat(1, 0, 0, 0), &GetTransform());
    if (!bird) return;  // the template is missing: said once by the engine, no use retrying
    allBirds.emplace_back(bird);
    birds_.emplace_back(bird->GetComponent<Flock>());
  }
}

void GlobalFlock::Update() {
  pt::Random& r = GetEngine().GetRandom();
  if (!playerAvoidance && r.Range(0, kGoalDice) < kGoalChance) goalPos = RandomPointInBox();
  if (playerAlert && r.Range(0, kGoalDice) < kGoalChance) goalPos = RandomPointInBox();
  // With the dog gone, a bird that has reached the edge of the box on its way to the landing
  // spot and turns back lands. Turning back keeps it well inside the trigger volume, so
  // waiting for it to fly back in from outside would keep the flock up for good.
  if (playerAvoidance && !playerAlert)
    for (const pt::Handle<Flock>& h : birds_)
      if (Flock* f = h.Get(); f && f->IsEnabled() && f->turning)
        SetFlying(f->GetGameObject(), false);
}

void GlobalFlock::SetFlying(pt::GameObject& bird, bool fly) {
  for (pt::Animator* a : bird.GetComponentsInChildren<pt::Animator>(true)) a->SetBool("Fly", fly);
  if (Flock* f = bird.GetComponent<Flock>()) f->SetEnabled(fly);
}

void GlobalFlock::OnTriggerEnter(pt::Collider& other) {
  if (!playerAvoidance) return;
  pt::GameObject& entering = other.GetGameObject();
  if (entering.CompareTag("Player")) {
    for (size_t i = allBirds.size(); i-- > 0;)
      if (pt::GameObject* bird = allBirds[i].Get()) SetFlying(*bird, true);
    playerAlert = true;
    if (pt::AudioSource* aud = takeoffAud.Get()) aud->Play();
    if (auto* sender = GetComponent<pt::QuestMessageSender>()) sender->Send(0);
  } else if (entering.CompareTag("Pigeon")) {
    SetFlying(entering, false);
  }
}

void GlobalFlock::OnTriggerExit(pt::Collider& other) {
  if (!playerAvoidance || !other.GetGameObject().CompareTag("Player")) return;
  if (pt::Transform* back = returnPos.Get()) goalPos = back->Position();
  playerAlert = false;
}

void GlobalFlock::BirdSpeed(float value) {
  for (const pt::Handle<Flock>& f : birds_)
    if (Flock* bird = f.Get()) bird->speed = value;
}
