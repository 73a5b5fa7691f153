#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class SceneWildAnimalAction;

// The evading animals' flee searches of one physics step, probed together once the step's
// per-step hooks and the world step are done. Round k casts the k-th candidate of every animal
// still searching in one batch of rays, so the world is synced once a round rather than once a
// probe. Each animal then gets its point as its own search would have found it.
class FleeProbes : public pt::Service {
 public:
  explicit FleeProbes(pt::Engine& engine);
  ~FleeProbes() override;

  // Queues a search from `from` in steps of `step` (x and z; see SceneWildAnimalAction).
  void Request(SceneWildAnimalAction& animal, const pt::Vec3& from, const pt::Vec3& step);
  // Runs what is queued now; the physics step's hook does it.
  void Run();
  size_t Queued() const { return queue_.size(); }
  // Rounds of rays cast since creation (one sync each).
  int Rounds() const { return rounds_; }

 private:
  struct Search {
    pt::Handle<SceneWildAnimalAction> animal;
    pt::Vec3 from{0}, step{0};
    bool done = false;
  };

  pt::Engine& engine_;
  int hook_ = -1;
  int rounds_ = 0;
  std::vector<Search> queue_, running_;
  std::vector<pt::Physics::RayQuery> rays_;
  std::vector<size_t> asked_;  // the search of each ray
  std::vector<pt::RaycastHit> hits_;
  std::vector<uint8_t> found_;
};
