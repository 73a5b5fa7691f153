/*
 * Moves an animal through a small state machine and lets it be hurt, killed and paid for. SetState
 * enters a state by setting up the animator, the agent and a first destination; FixedUpdate then
 * runs the matching step, which may call SetState again. Flee points are found in two ways that
 * share FleeStep: a direct probe on entering Evade, and requests to FleeProbes while evading.
 * getDamaged lowers life and ends in Die, after which FixedUpdate and SetState do nothing, and the
 * object stays until DeathDestory.
 */
#include "game/world/SceneWildAnimalAction.h"

#include <cmath>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/world/FleeProbes.h"
#include "game/world/QuestSignal.h"
#include "game/world/Rewards.h"
#include "game/world/SpawnAnimals.h"
#include "packages/nav_markers/NavigationMarker.h"

PT_REGISTER_COMPONENT(SceneWildAnimalAction);

namespace {

constexpr float kBurstHeight = 0.3f;

// Every layer but the animals' own.
uint32_t GroundMask() {
  const int enemy = pt::LayerMask::NameToLayer("Enemy");
  // Without an "Enemy" layer every layer is probed; were it layer 9, all bits but bit 9 would be
  // set.
  return enemy < 0 ? ~0u : ~(1u << enemy);
}

}  // namespace

void SceneWildAnimalAction::Reflect(pt::TypeBuilder<SceneWildAnimalAction>& t) {
  using C = SceneWildAnimalAction;
  t.Base<SceneItemAction>()
      .Field("m_state", &C::m_state)
      .Field("Death", &C::Death)
      .Field("isTakingDamage", &C::isTakingDamage)
      .Field("inmune", &C::inmune)
      .Field("defense", &C::defense)
      .Field("life", &C::life)
      .Field("damageDelay", &C::damageDelay)
      .Field("value", &C::value)
      .Field("score", &C::score)
      .Field("evadeSpeed", &C::evadeSpeed)
      .Field("pursueSpeed", &C::pursueSpeed)
      .Field("pursueTargetDis", &C::pursueTargetDis)
      .Field("damageMultiplier", &C::damageMultiplier)
      .Field("attackStrength", &C::attackStrength)
      .Field("OnlyFollow", &C::OnlyFollow)
      .Field("playerBlood", &C::playerBlood)
      .Field("mmTransform", &C::mmTransform)
      .Field("anim", &C::anim)
      .Field("agent", &C::agent)
      .Field("spawn", &C::spawn)
      .Field("bloodBar", &C::bloodBar)
      .Field("isFind", &C::isFind)
      .Field("pursueTransform", &C::pursueTransform)
      .Field("evadeTransform", &C::evadeTransform)
      .Field("hitPosition", &C::hitPosition)
      .Field("hurtClip", &C::hurtClip)
      .Method("DeathDestory", &C::DeathDestory);
}

void SceneWildAnimalAction::Awake() {
  mmTransform = &GetTransform();
  anim = GetGameObject().GetComponent<pt::Animator>();
  agent = GetGameObject().GetComponent<pt::NavMeshAgent>();
  if (bloodBar) {
    // Cut to a whole number just as ShowLife does, so a life of 12.7 starts as a full bar of 12.
    bloodBar->maxValue = static_cast<float>(static_cast<int>(life));
    bloodBar->SetValueWithoutNotify(bloodBar->maxValue);
  }
}

void SceneWildAnimalAction::FixedUpdate() {
  if (Death) return;
  switch (m_state) {
    case State::Wander:
      WanderStep();
      break;
    case State::Pursue:
      PursueStep();
      break;
    case State::Evade:
      EvadeStep();
      break;
    default:
      break;
  }
  // Dead animals have returned above, so this removes living ones that fell out of the world,
  // without the rewards of Die.
  if (!destroyed_ && GetTransform().Position().y < kFallenOut) DeathDestory();
}

void SceneWildAnimalAction::SetRun(bool run) {
  if (anim) anim->SetBool("Run", run);
}

void SceneWildAnimalAction::StopAgent() {
  // An agent that is already disabled is left untouched, so isStopped is only written while it is
  // enabled.
  if (agent && agent->IsEnabled()) {
    agent->isStopped = true;
    agent->SetEnabled(false);
  }
}

void SceneWildAnimalAction::StartAgent() {
  if (!agent) return;
  agent->SetEnabled(true);
  agent->isStopped = false;
}

void SceneWildAnimalAction::SetState(pt::Transform* _trans, State _state) {
  if (Death) return;
  m_state = _state;
  // Forgets the last flee search, so a new evasion searches even if nothing has moved since the
  // previous one.
  searched_ = false;
  switch (_state) {
    case State::Nono:
      SetRun(false);
      StopAgent();
      break;
    case State::Wander:
      SetRun(true);
      // PursueStep writes its own speed to the agent, so wandering has to set this one again.
      if (agent) agent->speed = kWanderSpeed;
      StartAgent();
      if (agent && agent->IsOnNavMesh()) agent->SetDestination(RandomGroundPoint());
      break;
    case State::Pursue:
      pursueTransform = _trans;
      // Searched from the target's root, so the target may be any part of the dog.
      playerBlood =
          _trans ? _trans->Root()->GetGameObject().GetComponentInChildren<Player>() : nullptr;
      SetRun(true);
      StartAgent();
      if (_trans && agent && agent->IsOnNavMesh()) agent->SetDestination(_trans->Position());
      break;
    case State::Evade: {
      SetRun(true);
      evadeTransform = _trans;
      StartAgent();
      pt::Vec3 flee;
      // The first flee point is probed right here, so the animal has a destination before the
      // first EvadeStep.
      if (agent && agent->IsOnNavMesh() && NextFleePoint(flee)) agent->SetDestination(flee);
      break;
    }
  }
}

void SceneWildAnimalAction::WanderStep() {
  // Arriving leads to Nono, which disables the agent; wandering again takes another SetState call,
  // which enables it and picks a new point.
  if (agent && agent->RemainingDistance() < kWanderArrived) SetState(&GetTransform(), State::Nono);
}

void SceneWildAnimalAction::PursueStep() {
  // The target gone (a dog that left the scene): nothing left to chase.
  if (!pursueTransform) {
    SetState(&GetTransform(), State::Nono);
    return;
  }
  const pt::Vec3 target = pursueTransform->Position();
  if (agent && agent->IsOnNavMesh()) {
    agent->speed = pursueSpeed;
    agent->SetDestination(target);
  }
  const pt::Vec3 self = GetTransform().Position();
  // Height counts in this distance, while the facing below uses only the horizontal part.
  if (glm::length(target - self) > pursueTargetDis) {
    // The agent was stopped when the animal stood close; once the target is out of range again, it
    // runs on.
    if (agent && agent->isStopped) {
      agent->isStopped = false;
      SetRun(true);
    }
    return;
  }
  // Close: face the target (about the vertical) and stand.
  const pt::Vec3 flat(target.x - self.x, 0, target.z - self.z);
  // Directly above or below the target there is no horizontal direction to face, so the old one is
  // kept.
  if (glm::length(flat) > 1e-4f) GetTransform().SetForward(flat);
  SetRun(false);
  if (agent) agent->isStopped = true;
  // Without vitals the target counts as alive and cannot be bitten.
  if (playerBlood && playerBlood->death) {
    SetState(&GetTransform(), State::Wander);
    return;
  }
  if (OnlyFollow) {
    // isFind limits the message to the first time the animal catches up, although this branch runs
    // on every step spent close.
    if (!isFind) {
      isFind = true;
      QuestSignal::Send(GetGameObject(), 0);
    }
    return;
  }
  if (!playerBlood) return;
  if (anim) {
    // An Attack state that is playing or being blended in ends the step before the damage, so the
    // animation paces the bites.
    const bool biting =
        anim->GetCurrentAnimatorStateInfo(0).IsTag("Attack") ||
        (anim->IsInTransition(0) && anim->GetNextAnimatorStateInfo(0).IsTag("Attack"));
    if (biting) return;
    anim->SetTrigger("Attack");
  }
  playerBlood->GetDamaged(attackStrength * damageMultiplier);
}

void SceneWildAnimalAction::EvadeStep() {
  if (!evadeTransform) {
    SetState(&GetTransform(), State::Nono);
    return;
  }
  // While a path is still being computed no new point is requested, so the pending one can finish.
  if (!agent || agent->PathPending() || !agent->IsOnNavMesh()) return;
  // The point is probed with every other evader's after the physics step (FleeProbes); a search
  // that would only repeat the last one (the agents move once a frame, physics steps come up to
  // twice a frame) is skipped, and so is a zero step, which never leaves the spot.
  const pt::Vec3 self = GetTransform().Position();
  const pt::Vec3 threat = evadeTransform->Position();
  const float dt = GetEngine().GetTime().DeltaTime();
  if (FleeSearchRepeats(self, threat, dt)) return;
  pt::Vec3 d;
  if (FleeStep(self, threat, dt, d)) GetEngine().GetService<FleeProbes>().Request(*this, self, d);
}

bool SceneWildAnimalAction::FleeStep(const pt::Vec3& self, const pt::Vec3& threat, float dt,
                                     pt::Vec3& d) const {
  const pt::Vec3 away = self - threat;
  // The offset is not normalised, so the step grows with distance: 3 and 4 m away on x and z, with
  // dt 0.02 and evadeSpeed 5, gives (0.3, 0, 0.4), a step of 0.5 m.
  d = pt::Vec3(away.x, 0, away.z) * (dt * evadeSpeed);
  // A zero step never leaves the spot: no search.
  return glm::length(d) >= 1e-6f;
}

bool SceneWildAnimalAction::FleeSearchRepeats(const pt::Vec3& self, const pt::Vec3& threat,
                                              float dt) {
  // Exact comparison is enough, since only identical inputs are sure to repeat the same search;
  // the slightest movement counts as new. The inputs are recorded on each call, whatever the
  // result.
  const bool same =
      searched_ && self == searchedFrom_ && threat == searchedThreat_ && dt == searchedDt_;
  searched_ = true;
  searchedFrom_ = self;
  searchedThreat_ = threat;
  searchedDt_ = dt;
  return same;
}

void SceneWildAnimalAction::TakeFleePoint(const pt::Vec3& ground, const pt::Vec3& point) {
  hitPosition = ground;
  // The animal may have died, changed state or been disabled since the search was requested, so
  // all of this is checked again before steering.
  if (Death || m_state != State::Evade || !IsActiveAndEnabled()) return;
  if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) agent->SetDestination(point);
}

// Tries points on the line away from the threat and takes the first clear one. If none is clear it
// returns false, and SetState then sets no destination.
bool SceneWildAnimalAction::NextFleePoint(pt::Vec3& point) {
  if (!evadeTransform) return false;
  const pt::Vec3 self = GetTransform().Position();
  pt::Vec3 d;
  if (!FleeStep(self, evadeTransform->Position(), GetEngine().GetTime().DeltaTime(), d))
    return false;
  for (int k = 0; k < kMaxFleeProbes; ++k) {
    // Odd multiples of the step: 1, 3, 5 and so on. With a step of 0.5 m the probes lie 0.5, 1.5
    // and 2.5 m out, as far as kMaxFleeProbes allows.
    const pt::Vec3 candidate = self + d * static_cast<float>(1 + 2 * k);
    if (GroundProbe(candidate.x, candidate.z)) {
      // GroundProbe has just stored the ground it found in hitPosition, which supplies the height.
      point = pt::Vec3(candidate.x, hitPosition.y, candidate.z);
      return true;
    }
  }
  return false;
}

pt::Physics::RayQuery SceneWildAnimalAction::ProbeRay(float x, float height, float z) {
  // Reaches from 100 above the given height to 100 below it: at height 5, from 105 down to -95.
  return {pt::Vec3(x, height + 100, z), pt::Vec3(0, -1, 0), 200};
}

uint32_t SceneWildAnimalAction::ProbeMask() {
  return GroundMask();
}

// Decides whether a probed spot can be fled to. A ray that hits nothing counts as clear with the
// ground at the origin; a hit counts only on an object tagged Floor, and otherwise ground keeps
// its old value.
bool SceneWildAnimalAction::ProbeClear(bool found, const pt::RaycastHit& hit, pt::Vec3& ground) {
  if (!found) {
    ground = pt::Vec3(0);
    return true;
  }
  if (!hit.collider->GetGameObject().CompareTag("Floor")) return false;
  ground = hit.point;
  return true;
}

bool SceneWildAnimalAction::GroundProbe(float x, float z) {
  const pt::Physics::RayQuery ray = ProbeRay(x, GetTransform().Position().y, z);
  pt::RaycastHit hit;
  const bool found = pt::Physics::Raycast(ray.origin, ray.direction, &hit, ray.maxDistance,
                                          GroundMask(), pt::QueryTriggerInteraction::Ignore);
  return ProbeClear(found, hit, hitPosition);
}

// Picks a random spot within kWanderRange on both axes and drops a ray on it from 200 above the
// animal to 200 below. Unlike the flee probe it accepts any surface hit, whatever its tag. After
// five misses the last candidate is returned.
pt::Vec3 SceneWildAnimalAction::RandomGroundPoint() {
  pt::Random& random = GetEngine().GetRandom();
  const pt::Vec3 self = GetTransform().Position();
  pt::Vec3 candidate = self;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const float dx = random.Range(-kWanderRange, kWanderRange);
    const float dz = random.Range(-kWanderRange, kWanderRange);
    candidate = pt::Vec3(self.x + dx, self.y + 200, self.z + dz);
    pt::RaycastHit hit;
    if (pt::Physics::Raycast(candidate, pt::Vec3(0, -1, 0), &hit, 400, GroundMask(),
                             pt::QueryTriggerInteraction::Ignore))
      return hit.point;
  }
  return candidate;
}

void SceneWildAnimalAction::ShowLife() {
  // Negative life shows as 0, and fractions are cut, so a living animal with 0.5 left also shows
  // 0.
  if (bloodBar) bloodBar->SetValue(life < 0 ? 0.0f : static_cast<float>(static_cast<int>(life)));
}

// Returns whether the hit counted: false while dead, immune or still inside the delay after an
// earlier hit, true otherwise, including for the hit that kills.
bool SceneWildAnimalAction::getDamaged(const DamageValues& DV) {
  if (Death || isTakingDamage || inmune) return false;
  // Defense is taken off the hit first: an amount of 10 against a defense of 3 costs 7 life.
  life -= DV.Amount - defense;
  ShowLife();
  if (audioSource && hurtClip) audioSource->PlayOneShot(hurtClip);
  if (life > 0) {
    // Further hits are refused until damageDelay seconds have passed. A killing hit starts no such
    // delay, since Death refuses everything after it.
    StartCoroutine(TakingDamage());
    if (anim) anim->SetTrigger("Damaged");
    return true;
  }
  Die();
  return true;
}

pt::Routine SceneWildAnimalAction::TakingDamage() {
  isTakingDamage = true;
  co_await pt::WaitForSeconds(damageDelay);
  isTakingDamage = false;
}

void SceneWildAnimalAction::Die() {
  SetRun(false);
  StopAgent();
  // Set before the message and the rewards go out, so a SetState or getDamaged call made in
  // response is ignored.
  Death = true;
  if (anim) anim->SetTrigger("Death");
  QuestSignal::Send(GetGameObject(), 0);
  if (auto* marker = GetGameObject().GetComponentInChildren<pt::NavigationMarker>(true))
    marker->GetGameObject().SetActive(false);
  GetEngine().Instantiate(Rewards::kCoinBurst,
                          GetTransform().Position() + pt::Vec3(0, kBurstHeight, 0),
                          pt::Quat(1, 0, 0, 0));
  // Without a HUD the coins still go to the stored balance; without a player no experience.
  Rewards::AddCoins(value);
  Rewards::AddExperience(static_cast<float>(score));
}

void SceneWildAnimalAction::DeathDestory() {
  // Both the fall check and an outside caller can get here; the flag makes the spawner's Forget
  // and the Destroy happen once.
  if (destroyed_) return;
  destroyed_ = true;
  if (spawn) spawn->Forget(&GetGameObject());
  GetEngine().Destroy(&GetGameObject());
}
