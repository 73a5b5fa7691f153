#include "engine/core/Time.h"

#include <algorithm>

namespace pt {

void Time::Rebase() {
  // Re-base the exact headless clock so time stays a product, never a running sum.
  if (!headless_) return;
  scaledBase_ = time_;
  scaleFrame_ = frame_;
}

void Time::SetTimeScale(float scale) {
  Rebase();
  timeScale_ = std::max(0.0f, scale);
}

void Time::SetHeld(bool held) {
  Rebase();
  held_ = held;
}

void Time::BeginFrame(double unscaledDelta) {
  ++frame_;
  if (headless_) {
    unscaledDelta = kHeadlessFrame;
    unscaledTime_ = static_cast<double>(frame_) * kHeadlessFrame;
    double previous = time_;
    time_ = scaledBase_ + static_cast<double>(frame_ - scaleFrame_) * kHeadlessFrame * Scale();
    delta_ = time_ - previous;
  } else {
    unscaledDelta = std::clamp(unscaledDelta, 0.0, 1.0);
    unscaledTime_ += unscaledDelta;
    // A long stall (a debugger, a dragged window) must not flood the frame with catch-up.
    delta_ = std::min(unscaledDelta, kMaxCatchUp) * Scale();
    time_ += delta_;
  }
  unscaledDelta_ = unscaledDelta;
  accumulator_ += std::min(delta_, kMaxCatchUp);
}

int Time::TakeFixedSteps() {
  if (Scale() <= 0.0f) {
    accumulator_ = 0;
    return 0;
  }
  // A step is due when the accumulated time reaches it, allowing for rounding of the sum.
  int steps = 0;
  while (accumulator_ + 1e-9 >= fixedDeltaTime_) {
    accumulator_ -= fixedDeltaTime_;
    ++steps;
  }
  if (accumulator_ < 0) accumulator_ = 0;
  return steps;
}

void Time::EnterFixedStep() {
  fixedTime_ += fixedDeltaTime_;
  inFixedStep_ = true;
}

void Time::LeaveFixedStep() {
  inFixedStep_ = false;
}

}  // namespace pt
