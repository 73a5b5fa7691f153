#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Slider.h"
#include "game/player/DamageValues.h"
#include "game/player/Player.h"
#include "game/world/SceneItemAction.h"

class SpawnAnimals;

// A wild animal: a small state machine run each physics step on a navigation agent. It idles,
// walks to one random spot, pursues a target (biting the dog when close, or only standing by it
// with `OnlyFollow`) or flees from one. Sensors switch the state; the dog's bite hurts it, and
// at no health it dies, bursts coins and pays coins and experience.
class SceneWildAnimalAction : public SceneItemAction, public Damageable {
 public:
  enum class State : int32_t { Nono = 0, Wander = 1, Pursue = 2, Evade = 3 };

  // The flee search tries at most this many points; when all are blocked the animal stays put.
  static constexpr int kMaxFleeProbes = 8;
  static constexpr float kWanderSpeed = 5;
  static constexpr float kWanderRange = 25;   // metres either way on x and z
  static constexpr float kWanderArrived = 2;  // remaining path that counts as there
  static constexpr float kFallenOut = -1000;  // below this height the animal is gone

  State m_state = State::Nono;
  bool Death = false;
  bool isTakingDamage = false;
  bool inmune = false;
  float defense = 0;
  float life = 100;
  float damageDelay = 0.5f;  // seconds of invulnerability after a hit
  int value = 1;             // coins paid on death
  int score = 10;            // experience paid on death
  float evadeSpeed = 0.4f;   // scale of the flee step
  float pursueSpeed = 0.5f;  // agent speed while pursuing
  float pursueTargetDis = 5;
  float damageMultiplier = 1;
  float attackStrength = 10;
  bool OnlyFollow = false;
  pt::Handle<Player> playerBlood;
  pt::Handle<pt::Transform> mmTransform;
  pt::Handle<pt::Animator> anim;
  pt::Handle<pt::NavMeshAgent> agent;
  pt::Handle<SpawnAnimals> spawn;
  pt::Handle<pt::Slider> bloodBar;  // optional
  bool isFind = false;
  pt::Handle<pt::Transform> pursueTransform;
  pt::Handle<pt::Transform> evadeTransform;
  pt::Vec3 hitPosition{0};
  pt::AudioClipPtr hurtClip;  // played on `audioSource` when a hit lands (optional)

  static void Reflect(pt::TypeBuilder<SceneWildAnimalAction>& t);

  void Awake() override;
  void FixedUpdate() override;
  void OpenBox() override {}

  void SetState(pt::Transform* _trans, State _state);
  bool getDamaged(const DamageValues& DV) override;
  // Leaves the spawner's list and destroys the animal; a second call does nothing.
  void DeathDestory();

  // The next point to flee to; false when every probe up to the bound was blocked (or the step
  // is zero), and the animal should stay where it is.
  bool NextFleePoint(pt::Vec3& point);
  // Clear when the ground below (x, z) is missing or tagged "Floor"; sets `hitPosition`.
  bool GroundProbe(float x, float z);
  // The ground probe's parts, shared with the batched searches (FleeProbes): the ray down to
  // (x, z) from above `height`, the layers it sees, and whether its outcome is clear (with the
  // ground point: the hit, or zero when nothing was hit).
  static pt::Physics::RayQuery ProbeRay(float x, float height, float z);
  static uint32_t ProbeMask();
  static bool ProbeClear(bool found, const pt::RaycastHit& hit, pt::Vec3& ground);
  // A batched search's clear probe: `ground` becomes `hitPosition`, and a still evading animal
  // heads for `point`.
  void TakeFleePoint(const pt::Vec3& ground, const pt::Vec3& point);
  pt::Vec3 RandomGroundPoint();

 private:
  void WanderStep();
  void PursueStep();
  void EvadeStep();
  void StopAgent();
  void StartAgent();
  void ShowLife();
  void Die();
  pt::Routine TakingDamage();
  void SetRun(bool run);

  // The evade step's last search: the same animal, target and time step ask the same again.
  // The flee step d (x and z); false when it is zero.
  bool FleeStep(const pt::Vec3& self, const pt::Vec3& threat, float dt, pt::Vec3& d) const;
  bool FleeSearchRepeats(const pt::Vec3& self, const pt::Vec3& threat, float dt);

  bool destroyed_ = false;
  bool searched_ = false;
  pt::Vec3 searchedFrom_{0}, searchedThreat_{0};
  float searchedDt_ = 0;
};
