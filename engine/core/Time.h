#pragma once
#include <cstdint>

namespace pt {

// The engine's clock. Headless runs derive every time from the frame count (frame × 1/30 s in
// double precision) so long runs stay exact; windowed runs add measured frame times.
class Time {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr double kHeadlessFrame = 1.0 / 30.0;
  static constexpr double kMaxCatchUp = 0.3333;

  // Frame delta: the fixed step inside physics steps and contact hooks, else the scaled frame.
  float DeltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : delta_); }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float FixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
  // Scaled game time (the physics clock inside physics steps).
  double GameTime() const { return inFixedStep_ ? fixedTime_ : time_; }
  float TimeF() const { return static_cast<float>(GameTime()); }
  double UnscaledTime() const { return unscaledTime_; }
  double FixedTime() const { return fixedTime_; }
  int64_t FrameCount() const { return frame_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  // While held, game time stands still whatever the time scale, as when an advert covers the
  // app: no scaled delta, no physics steps; unscaled time goes on. The scale is kept.
  void SetHeld(bool held);
  bool Held() const { return held_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool InFixedStep() const { return inFixedStep_; }
  bool Headless() const { return headless_; }

  // Engine internals: advance to the next frame by `unscaledDelta` (ignored headless).
  void BeginFrame(double unscaledDelta);
  // Number of physics steps due this frame (consumes the accumulator).
  int TakeFixedSteps();
  void EnterFixedStep();
  void LeaveFixedStep();
  void SetHeadless(bool headless) { headless_ = headless; }

 private:
  bool headless_ = true;
  int64_t frame_ = 0;
  double time_ = 0, unscaledTime_ = 0, delta_ = 0, unscaledDelta_ = 0;
  double fixedTime_ = 0, fixedDeltaTime_ = kFixedStep, accumulator_ = 0;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = -1;
  bool inFixedStep_ = false;
  bool held_ = false;
  float Scale() const { return held_ ? 0.0f : timeScale_; }
  void Rebase();
  // Headless scaled time: exact multiple of the frame time since the last scale change.
  double scaledBase_ = 0;
  int64_t scaleFrame_ = 0;
};

}  // namespace pt
