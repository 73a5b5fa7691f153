#pragma once
#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace pt {

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, Routine };
  RoutineWait(Kind k = Kind::NextFrame, double u = 0, std::function<bool()> p = {},
              std::shared_ptr<struct RoutineState> c = {})
      : kind(k), until(u), predicate(std::move(p)), child(std::move(c)) {}
  Kind kind = Kind::NextFrame;
  double until = 0.0;                          // Seconds / RealSeconds: the due time
  std::function<bool()> predicate;             // Until
  std::shared_ptr<struct RoutineState> child;  // Routine
};

// A routine: a C++20 coroutine run by the engine on the main thread. Write one as a member
// function returning Routine and use `co_await` on the waits below; `co_yield value` records a
// value (readable by whoever waits on this routine) and waits one frame.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::any lastYield;
    // Set by the engine while the routine runs, so a nested routine joins the same owner.
    struct RoutineState* state = nullptr;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    template <class V>
    std::suspend_always yield_value(V&& value) {
      lastYield = std::forward<V>(value);
      wait = RoutineWait{};
      return {};
    }
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType h) : h_(h) {}
  Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (h_) h_.destroy();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool Valid() const { return static_cast<bool>(h_); }
  HandleType Release() { return std::exchange(h_, {}); }

  // Waiting on another routine inside a routine: `std::any last = co_await OtherRoutine();`
  // starts it for the same owner and resumes when it has ended.
  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> waiter);
  std::any await_resume();

 private:
  HandleType h_;
  std::shared_ptr<RoutineState> started_;
};

// The engine's record of one running routine.
struct RoutineState {
  Routine::HandleType handle;
  uint64_t ownerId = 0;  // instance id of the owning component
  class Component* owner = nullptr;
  bool done = false;
  bool running = false;  // inside resume: destruction waits until it returns
  bool stopRequested = false;
  std::any lastYield;
  uint64_t sequence = 0;
  int64_t waitFrame = 0;  // frame in which the current wait began
  ~RoutineState();
};

// Returned by StartCoroutine: tells whether the routine still runs and what it last yielded.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const { return state_ && !state_->done; }
  std::any LastValue() const { return state_ ? state_->lastYield : std::any{}; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }
  explicit operator bool() const { return static_cast<bool>(state_); }

  // `co_await handle` inside another routine waits until it ends.
  bool await_ready() const noexcept { return !IsRunning(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> waiter) {
    waiter.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0, {}, state_};
  }
  std::any await_resume() const { return LastValue(); }

 private:
  std::shared_ptr<RoutineState> state_;
};

// --- Waits ---------------------------------------------------------------------------------

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    h.promise().wait = std::move(wait);
  }
  void await_resume() const noexcept {}
};
// Due time for a wait of `seconds` of scaled (or unscaled) game time from now.
double DueTime(double seconds, bool realtime);
}  // namespace detail

// Resumes in the next frame, after the per-frame hooks.
inline detail::WaitAwaiter NextFrame() {
  return {RoutineWait{RoutineWait::Kind::NextFrame}};
}
// Resumes once this much scaled game time has passed.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::Seconds, detail::DueTime(seconds, false)}};
}
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return {RoutineWait{RoutineWait::Kind::RealSeconds, detail::DueTime(seconds, true)}};
}
// Resumes after this frame has been drawn.
inline detail::WaitAwaiter WaitForEndOfFrame() {
  return {RoutineWait{RoutineWait::Kind::EndOfFrame}};
}
// Resumes after the next physics step's contact phase.
inline detail::WaitAwaiter WaitForFixedUpdate() {
  return {RoutineWait{RoutineWait::Kind::FixedStep}};
}
// Checked once a frame (with the frame waits); resumes when it returns true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, std::move(predicate)}};
}

// Starts `child` on behalf of the routine whose promise is `waiter` (defined by the engine).
std::shared_ptr<RoutineState> StartNestedRoutine(Routine::promise_type& waiter, Routine child);

template <class P>
bool Routine::await_suspend(std::coroutine_handle<P> waiter) {
  started_ = StartNestedRoutine(waiter.promise(), std::move(*this));
  if (!started_ || started_->done) return false;
  waiter.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0, {}, started_};
  return true;
}

inline std::any Routine::await_resume() {
  return started_ ? started_->lastYield : std::any{};
}

}  // namespace pt
