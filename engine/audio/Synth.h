#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/PcmData.h"

// Building blocks for the game's own sounds: tuned partials with envelopes, filters, noise,
// a small reverb and a loop-safe stereo buffer. Everything is deterministic (seeded noise).
namespace pt::synth {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

// Equal temperament, A4 (69) = 440 Hz.
double MidiToHz(double midi);

// Small deterministic random source (the engine's Random is per engine; sounds are the same
// in every run).
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next();
  float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float Signed() { return Unit() * 2.0f - 1.0f; }                // [-1, 1)
  int Range(int lo, int hiInclusive) {
    return lo + static_cast<int>(Next() % static_cast<uint32_t>(hiInclusive - lo + 1));
  }

 private:
  uint32_t state_;
};

// Mono signal.
using Signal = std::vector<float>;
size_t Frames(double seconds);

// Adds a decaying sine partial to `out` from frame `start`: amplitude `amp`, exponential
// decay of `decay` per second, a linear attack of `attack` seconds, lasting `seconds`.
void AddPartial(Signal& out, size_t start, double hz, float amp, float decay, float attack,
                double seconds, double phase = 0);
// Multiplies the last `seconds` of the signal (from `end` backwards) by a fade to zero.
void FadeOut(Signal& s, double seconds);
void FadeIn(Signal& s, double seconds);

// RBJ biquad filter.
class Biquad {
 public:
  static Biquad Lowpass(double hz, double q = 0.707);
  static Biquad Highpass(double hz, double q = 0.707);
  static Biquad Bandpass(double hz, double q);
  void SetLowpass(double hz, double q = 0.707);
  void SetBandpass(double hz, double q);
  float Process(float x);
  void Run(Signal& s) {
    for (float& x : s) x = Process(x);
  }

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

Signal WhiteNoise(double seconds, uint32_t seed);

// --- Instruments: one note as a mono signal, peak about `velocity` ----------------------------
// Plucked string: harmonics 1/k, the higher ones fading sooner; `brightness` 0..1.
Signal Pluck(double hz, double seconds, float velocity, float brightness, uint32_t seed);
// Soft bell: strong fundamental and octave with a few quickly fading upper partials.
Signal Bell(double hz, double seconds, float velocity);
// Mallet (marimba-like): fundamental, a fading fourth harmonic and a short knock.
Signal Mallet(double hz, double seconds, float velocity);
// Sustained pad: three slightly detuned soft triangles, slow attack and release.
Signal Pad(double hz, double seconds, float velocity);
// Round bass: sine with a little second and third harmonic.
Signal Bass(double hz, double seconds, float velocity);
// Brass-like note for fanfares: sawtooth harmonics whose brightness swells and settles.
Signal Horn(double hz, double seconds, float velocity);
// Soft kick and shaker for light percussion.
Signal SoftKick(float velocity);
Signal Shaker(float velocity, uint32_t seed);

// Stereo buffer that notes and effects are mixed into.
class Stereo {
 public:
  explicit Stereo(double seconds);
  size_t Frames() const { return left.size(); }
  // Equal-power pan, -1 left .. 1 right; grows the buffer if the signal runs past its end.
  void Mix(const Signal& s, double startSeconds, float gain, float pan = 0);
  // Stereo reverb (parallel combs and series allpasses); `mix` of wet sound added.
  void Reverb(float mix, float room = 0.8f, float damping = 0.35f);
  // Feedback echo, ping-ponged between the sides.
  void Echo(double seconds, float feedback, float mix);
  // Folds everything past `loopFrames` back onto the start and cuts there, so a loop's tails
  // (reverb, ringing notes) carry over its seam without a click.
  void WrapLoop(size_t loopFrames);
  void Lowpass(double hz);
  float Peak() const;
  // Scales so the peak is `peak` (never amplifies silence).
  void Normalize(float peak);
  PcmData ToPcm() const;
  PcmData ToMonoPcm() const;

  std::vector<float> left, right;
};

// Scales a mono signal so its peak is `peak`.
void Normalize(Signal& s, float peak);
PcmData MonoPcm(const Signal& s);

}  // namespace pt::synth
