/*
 * Runs two kinds of deferred work for components: methods called by name after a delay, and
 * coroutines that suspend on a wait. Both live in lists that the frame phases walk, resuming or
 * calling what is due. Work is marked cancelled or done first and erased at the end of a pass,
 * because the code being run may start or stop other work. Entries are tied to a component by its
 * instance id, which is how cancelling and stopping find them.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace pt {

// --- Routine plumbing ----------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  Log::Error("A routine ended with an exception; it is stopped");
  // With no wait left, Resume treats the routine as finished and destroys its frame.
  wait = RoutineWait{RoutineWait::Kind::None};
}

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

// Turns a wait length into an absolute time on the clock that Ready later compares with: unscaled
// for real-time waits, game time otherwise. At game time 12, a wait of 1.5 gives 13.5.
double detail::DueTime(double seconds, bool realtime) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return seconds;
  return (realtime ? e->GetTime().UnscaledTime() : e->GetTime().GameTime()) + seconds;
}

std::shared_ptr<RoutineState> StartNestedRoutine(Routine::promise_type& waiter, Routine child) {
  Engine* e = Engine::CurrentOrNull();
  if (!e || !waiter.state) return nullptr;
  return e->GetScheduler().StartNested(*waiter.state, std::move(child));
}

// --- Scheduler -----------------------------------------------------------------------------

Scheduler::~Scheduler() {
  routines_.clear();
}

void Scheduler::Invoke(Component& c, const std::string& method, double delay, double interval) {
  const MethodInfo* m = c.Type().FindMethod(method);
  if (!m || !m->call) {
    Log::Error("Invoke: " + c.TypeName() + " has no method '" + method + "' (object '" +
               c.GetGameObject().Name() + "')");
    return;
  }
  calls_.push_back({Handle<Component>(&c), c.InstanceId(), method,
                    engine_.GetTime().GameTime() + std::max(0.0, delay), interval, ++sequence_});
}

// A null method name matches all calls of the component. Calls are only flagged, since this can
// run from a method that RunDueCalls has just called; the entries are erased when that pass ends.
void Scheduler::CancelInvoke(Component& c, const std::string* method) {
  for (auto& call : calls_)
    if (call.ownerId == c.InstanceId() && (!method || call.method == *method))
      call.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& c, const std::string* method) const {
  for (const auto& call : calls_)
    if (!call.cancelled && call.ownerId == c.InstanceId() && (!method || call.method == *method))
      return true;
  return false;
}

void Scheduler::RunDueCalls() {
  const double now = engine_.GetTime().GameTime();
  // Calls due now, in due order; ties in the order they were scheduled.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].cancelled && calls_[i].due <= now + 1e-9) due.push_back(i);
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
    return calls_[a].sequence < calls_[b].sequence;
  });
  // Sequence numbers stay valid when a called method grows calls_, while indices and iterators may
  // not. A call scheduled during the pass is not in this list, so even a zero delay waits for the
  // next pass.
  std::vector<uint64_t> dueSeq;
  for (size_t i : due) dueSeq.push_back(calls_[i].sequence);
  for (uint64_t seq : dueSeq) {
    // Look the call up again each time: a call may schedule or cancel others.
    auto it = std::find_if(calls_.begin(), calls_.end(),
                           [seq](const DelayedCall& d) { return d.sequence == seq; });
    if (it == calls_.end() || it->cancelled) continue;
    Component* target = it->target.Get();
    if (!target) {
      it->cancelled = true;
      continue;
    }
    // Copied because the called method may schedule another call and reallocate calls_. The entry
    // is also updated before the call, so a method can cancel its own repetition.
    std::string method = it->method;
    // Missed repeats are skipped, not made up. With due 2.0, interval 0.5 and now 3.1, the method
    // runs once and due moves through 2.5 and 3.0 to 3.5.
    if (it->interval > 0) {
      // Scheduled from the due time, not from now, so a repeating call keeps its rhythm.
      it->due += it->interval;
      while (it->due <= now + 1e-9) it->due += it->interval;
    } else {
      it->cancelled = true;
    }
    target->CallMethod(method);
  }
  std::erase_if(calls_, [](const DelayedCall& d) { return d.cancelled; });
}

RoutineHandle Scheduler::Start(Component& c, Routine routine) {
  if (!routine.Valid()) return {};
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  state->owner = &c;
  state->ownerId = c.InstanceId();
  state->sequence = ++sequence_;
  // The back pointer must be set before the first Resume, because a routine that starts a nested
  // one at once is found through it. The body runs up to its first wait inside Start, so the
  // returned handle may already be done.
  state->handle.promise().state = state.get();
  routines_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

std::shared_ptr<RoutineState> Scheduler::StartNested(RoutineState& parent, Routine child) {
  if (!parent.owner || !parent.owner->IsAlive()) return nullptr;
  return Start(*parent.owner, std::move(child)).State();
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& r) {
  if (r->done || !r->handle) return;
  // Resumes can nest, as a routine may start another from its body, so the outer one is put back
  // afterwards.
  RoutineState* previous = running_;
  running_ = r.get();
  r->running = true;
  r->handle.resume();
  r->running = false;
  running_ = previous;
  // Records the frame in which the wait began: a NextFrame wait begun in frame 10 is passed over
  // in frame 10 and resumed in frame 11.
  r->waitFrame = engine_.GetTime().FrameCount();
  auto& promise = r->handle.promise();
  r->lastYield = promise.lastYield;
  if (r->handle.done() || r->stopRequested || promise.wait.kind == RoutineWait::Kind::None) {
    r->done = true;
    r->handle.destroy();
    r->handle = {};
  }
}

// A stopped routine counts as done, so a parent waiting on it goes on. Stopping the parent does
// not stop the child, which has its own entry in routines_.
void Scheduler::Stop(const RoutineHandle& routine) {
  auto& s = routine.State();
  if (!s || s->done) return;
  // A coroutine frame cannot be destroyed while its body executes, so Resume does it once control
  // returns.
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  s->done = true;
  if (s->handle) {
    s->handle.destroy();
    s->handle = {};
  }
}

void Scheduler::StopAll(const Component& c) {
  for (auto& r : routines_)
    if (r->ownerId == c.InstanceId()) Stop(RoutineHandle(r));
}

void Scheduler::Forget(const Component& c) {
  StopAll(c);
  for (auto& call : calls_)
    if (call.ownerId == c.InstanceId()) call.cancelled = true;
}

bool Scheduler::Ready(const RoutineState& r) const {
  const RoutineWait& w = r.handle.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      return engine_.GetTime().GameTime() + 1e-9 >= w.until;
    case RoutineWait::Kind::RealSeconds:
      return engine_.GetTime().UnscaledTime() + 1e-9 >= w.until;
    case RoutineWait::Kind::Until:
      // A missing predicate, like a missing child below, counts as ready, so a wait that could not
      // be set up does not block its routine for good.
      return !w.predicate || w.predicate();
    case RoutineWait::Kind::Routine:
      return !w.child || w.child->done;
    default:
      return false;
  }
}

void Scheduler::ResumeWhere(bool (*kind)(RoutineWait::Kind)) {
  // Routines started during this pass wait for the next one.
  auto snapshot = routines_;
  for (auto& r : snapshot) {
    if (r->done || !r->handle) continue;
    if (!r->owner || !r->owner->IsAlive()) continue;
    const RoutineWait& w = r->handle.promise().wait;
    if (!kind(w.kind)) continue;
    // These two waits are paced by the phase that calls this, not by the frame number, so a
    // fixed-step wait can resume several times in a frame with several physics steps.
    bool immediate =
        w.kind == RoutineWait::Kind::FixedStep || w.kind == RoutineWait::Kind::EndOfFrame;
    // Frame waits begun in this frame are for a later one.
    if (!immediate && r->waitFrame >= engine_.GetTime().FrameCount()) continue;
    if (immediate || Ready(*r)) Resume(r);
  }
  Compact();
}

void Scheduler::ResumeFrameRoutines() {
  ResumeWhere([](RoutineWait::Kind k) {
    return k == RoutineWait::Kind::NextFrame || k == RoutineWait::Kind::Seconds ||
           k == RoutineWait::Kind::RealSeconds || k == RoutineWait::Kind::Until ||
           k == RoutineWait::Kind::Routine;
  });
}

void Scheduler::ResumeFixedRoutines() {
  ResumeWhere([](RoutineWait::Kind k) { return k == RoutineWait::Kind::FixedStep; });
}

void Scheduler::ResumeEndOfFrameRoutines() {
  ResumeWhere([](RoutineWait::Kind k) { return k == RoutineWait::Kind::EndOfFrame; });
}

void Scheduler::Compact() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->done; });
}

}  // namespace pt
