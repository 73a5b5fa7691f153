/*
 * Gathers flee searches and answers them together from a physics phase hook. Request only queues;
 * Run then casts one ray per open search in each round and hands an animal the first clear point
 * found for it.
 */
#include "game/world/FleeProbes.h"

#include "game/world/SceneWildAnimalAction.h"

FleeProbes::FleeProbes(pt::Engine& engine) : engine_(engine) {
  hook_ = engine_.AddPhaseHook(pt::Phase::PhysicsStep, [this] { Run(); });
}

FleeProbes::~FleeProbes() {
  // The hook's lambda holds `this`, so it must not outlive the object.
  engine_.RemovePhaseHook(hook_);
}

void FleeProbes::Request(SceneWildAnimalAction& animal, const pt::Vec3& from,
                         const pt::Vec3& step) {
  queue_.push_back({pt::Handle<SceneWildAnimalAction>(&animal), from, step, false});
}

void FleeProbes::Run() {
  if (queue_.empty()) return;
  // Searches asked for while this runs (by an animal told its point) wait for the next step.
  running_.swap(queue_);
  queue_.clear();
  for (int k = 0; k < SceneWildAnimalAction::kMaxFleeProbes; ++k) {
    rays_.clear();
    asked_.clear();
    for (size_t i = 0; i < running_.size(); ++i) {
      Search& s = running_[i];
      if (s.done) continue;
      // The animal may have gone since it asked.
      if (!s.animal) {
        s.done = true;
        continue;
      }
      // Candidates lie at odd multiples of the step: 1, 3 and 5 for the first three rounds.
      const pt::Vec3 candidate = s.from + s.step * static_cast<float>(1 + 2 * k);
      rays_.push_back(SceneWildAnimalAction::ProbeRay(candidate.x, s.from.y, candidate.z));
      // Finished searches cast no ray, so ray r and search r can differ; this index leads from a
      // result back to its search.
      asked_.push_back(i);
    }
    if (rays_.empty()) break;
    ++rounds_;
    pt::Physics::RaycastBatch(rays_, hits_, found_, SceneWildAnimalAction::ProbeMask(),
                              pt::QueryTriggerInteraction::Ignore);
    for (size_t r = 0; r < rays_.size(); ++r) {
      pt::Vec3 ground;
      if (!SceneWildAnimalAction::ProbeClear(found_[r] != 0, hits_[r], ground)) continue;
      Search& s = running_[asked_[r]];
      s.done = true;
      if (SceneWildAnimalAction* animal = s.animal.Get()) {
        const pt::Vec3 candidate = rays_[r].origin;
        animal->TakeFleePoint(ground, pt::Vec3(candidate.x, ground.y, candidate.z));
      }
    }
  }
  // Every probe blocked: those animals keep their destination.
  running_.clear();
}
