#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace pt {

class Component;
class Engine;

// Delayed calls by method name and routines, for every component of one engine.
class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();

  void Invoke(Component& c, const std::string& method, double delay, double interval);
  void CancelInvoke(Component& c, const std::string* method);
  bool IsInvoking(const Component& c, const std::string* method) const;

  RoutineHandle Start(Component& c, Routine routine);
  std::shared_ptr<RoutineState> StartNested(RoutineState& parent, Routine child);
  void Stop(const RoutineHandle& routine);
  void StopAll(const Component& c);
  // Drops everything of a component that is being destroyed.
  void Forget(const Component& c);

  // Frame phases.
  void RunDueCalls();          // delayed calls due by scaled game time
  void ResumeFrameRoutines();  // frame, seconds and condition waits
  void ResumeFixedRoutines();  // after a physics step's contact phase
  void ResumeEndOfFrameRoutines();
  size_t RoutineCount() const { return routines_.size(); }

  RoutineState* Running() const { return running_; }

 private:
  struct DelayedCall {
    Handle<Component> target;
    uint64_t ownerId;
    std::string method;
    double due;
    double interval;  // < 0: once
    uint64_t sequence;
    bool cancelled = false;
  };
  void Resume(const std::shared_ptr<RoutineState>& r);
  bool Ready(const RoutineState& r) const;
  void Compact();
  void ResumeWhere(bool (*kind)(RoutineWait::Kind));

  Engine& engine_;
  std::vector<DelayedCall> calls_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  uint64_t sequence_ = 0;
  RoutineState* running_ = nullptr;
};

}  // namespace pt
