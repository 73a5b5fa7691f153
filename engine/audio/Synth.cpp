/*
 * Computes sounds sample by sample, from sine partials and filtered noise up to whole instruments
 * and stereo effects. An instrument returns a mono Signal whose buffer outlasts the note, leaving
 * room for its release. Stereo::Mix places such signals in time and pan, the effects work on the
 * result, and ToPcm or ToMonoPcm hands it on. Reverb and Echo lengthen the buffers, so WrapLoop
 * belongs after them, and normalizing comes last because each of these steps can change the peak.
 * Left and right must stay equally long.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace pt::synth {

// Note 69 is 440 Hz and 12 semitones double it: 81 gives 880 Hz, 57 gives 220 Hz.
double MidiToHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// The same seed gives the same sequence, so renders repeat exactly. A state of zero maps to
// itself, so the generator needs a nonzero start.
uint32_t Rng::Next() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

size_t Frames(double seconds) {
  return seconds > 0 ? static_cast<size_t>(std::llround(seconds * kRate)) : 0;
}

// Adds a decaying sine without calling sin per sample: the point (x, y) turns by the angle w each
// frame and y is the output. The signal grows to hold the full duration even when the decay ends
// the computation sooner.
void AddPartial(Signal& out, size_t start, double hz, float amp, float decay, float attack,
                double seconds, double phase) {
  // Near half the sample rate a sine would alias, so high harmonics are dropped. At 48 kHz the
  // limit is 21600 Hz.
  if (hz <= 0 || hz > kRate * 0.45 || amp == 0) return;
  size_t n = Frames(seconds);
  if (out.size() < start + n) out.resize(start + n, 0.0f);
  // Past -80 dB a partial is inaudible: stop computing it there.
  if (decay > 0) n = std::min(n, Frames(9.2 / decay));
  if (std::abs(amp) < 1e-5f) return;
  double w = 2.0 * kPi * hz / kRate;
  double c = std::cos(w), s = std::sin(w);
  double x = std::cos(phase), y = std::sin(phase);
  double g = amp;
  double fall = std::exp(-static_cast<double>(decay) / kRate);
  size_t attackFrames = std::max<size_t>(1, Frames(attack));
  for (size_t i = 0; i < n; ++i) {
    double env = i < attackFrames ? static_cast<double>(i) / attackFrames : 1.0;
    out[start + i] += static_cast<float>(y * g * env);
    double nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
    g *= fall;
    // Rounding slowly changes the length of the rotating vector, so every 1024 frames it is
    // brought back to 1 to keep the level true.
    if ((i & 1023) == 1023) {
      double len = std::sqrt(x * x + y * y);
      x /= len;
      y /= len;
    }
  }
}

void FadeOut(Signal& s, double seconds) {
  size_t n = std::min(s.size(), std::max<size_t>(1, Frames(seconds)));
  size_t from = s.size() - n;
  // The last sample lands on exactly zero, so the end cannot click: four frames are scaled by
  // 0.75, 0.5, 0.25 and 0. An empty signal gives n = 0 and is left alone.
  for (size_t i = 0; i < n; ++i) s[from + i] *= 1.0f - static_cast<float>(i + 1) / n;
}

void FadeIn(Signal& s, double seconds) {
  size_t n = std::min(s.size(), std::max<size_t>(1, Frames(seconds)));
  for (size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(i) / n;
}

// Dividing by a0 here spares Process that work. The sample history is untouched, so a filter can
// be retuned in mid-signal without restarting it.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::SetLowpass(double hz, double q) {
  // Keeps the cutoff below half the sample rate, where the formulas stop making sense, and above
  // zero.
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandpass(double hz, double q) {
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::Lowpass(double hz, double q) {
  Biquad b;
  b.SetLowpass(hz, q);
  return b;
}

Biquad Biquad::Highpass(double hz, double q) {
  Biquad b;
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  b.Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  return b;
}

Biquad Biquad::Bandpass(double hz, double q) {
  Biquad b;
  b.SetBandpass(hz, q);
  return b;
}

// Each output depends on the two previous inputs and outputs, so samples must arrive in order and
// each channel needs a filter of its own.
float Biquad::Process(float in) {
  double x = in;
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  // Flushing tiny values to zero stops a fading tail from sinking into denormals, which are slow
  // on many processors.
  y1_ = std::abs(y) < 1e-20 ? 0.0 : y;
  return static_cast<float>(y);
}

Signal WhiteNoise(double seconds, uint32_t seed) {
  Rng rng(seed);
  Signal s(Frames(seconds));
  for (float& x : s) x = rng.Signed();
  return s;
}

Signal Pluck(double hz, double seconds, float velocity, float brightness, uint32_t seed) {
  double length = seconds + 0.6;
  Signal s(Frames(length), 0.0f);
  // Low notes ring longer, as on a real string.
  float base = 1.6f + static_cast<float>(hz) / 400.0f;
  // Twelve harmonics, each weaker and shorter than the one before. The k * k term makes the sixth
  // decay 13.6 times as fast as base, the first only 1.35 times, so the tone mellows as it rings.
  for (int k = 1; k <= 12; ++k) {
    float amp = velocity * std::pow(brightness * 0.85f + 0.1f, static_cast<float>(k - 1)) / k;
    AddPartial(s, 0, hz * k, amp, base * (1.0f + 0.35f * k * k), 0.002f, length, 0.3 * k);
  }
  // A soft pick noise, filtered, for the attack.
  Signal pick = WhiteNoise(0.012, seed);
  Biquad lp = Biquad::Lowpass(std::min(hz * 6, 9000.0));
  for (size_t i = 0; i < pick.size(); ++i) {
    float env = 1.0f - static_cast<float>(i) / pick.size();
    s[i] += lp.Process(pick[i]) * 0.15f * velocity * env;
  }
  // Damp the string at the note's end.
  size_t end = Frames(seconds);
  // The release takes 0.25 of the 0.6 extra seconds; the clamp below keeps the rest silent instead
  // of letting the gain go negative.
  size_t release = Frames(0.25);
  for (size_t i = end; i < s.size(); ++i) {
    float t = static_cast<float>(i - end) / release;
    s[i] *= std::max(0.0f, 1.0f - t);
  }
  FadeOut(s, 0.01);
  return s;
}

Signal Bell(double hz, double seconds, float velocity) {
  double length = seconds + 1.2;
  Signal s(Frames(length), 0.0f);
  struct P {
    double ratio;
    float amp, decay;
  };
  // Ratios above 3 are not whole numbers, which gives the metallic colour. Higher partials decay
  // faster, leaving the fundamental to ring.
  const P partials[] = {{1.0, 1.0f, 1.4f},  {2.0, 0.45f, 2.2f}, {3.0, 0.12f, 3.5f},
                        {4.2, 0.16f, 6.0f}, {5.4, 0.08f, 9.0f}, {6.8, 0.04f, 14.0f}};
  for (const auto& p : partials)
    AddPartial(s, 0, hz * p.ratio, velocity * p.amp, p.decay, 0.0015f, length);
  // The release starts 0.4 s after the note and lasts 0.8 s, which together fill the 1.2 s added
  // to the length.
  size_t end = Frames(seconds + 0.4);
  size_t release = Frames(0.8);
  for (size_t i = end; i < s.size(); ++i)
    s[i] *= std::max(0.0f, 1.0f - static_cast<float>(i - end) / release);
  FadeOut(s, 0.01);
  return s;
}

Signal Mallet(double hz, double seconds, float velocity) {
  double length = std::max(seconds, 0.25) + 0.8;
  Signal s(Frames(length), 0.0f);
  AddPartial(s, 0, hz, velocity, 3.2f, 0.002f, length);
  AddPartial(s, 0, hz * 4.0, velocity * 0.28f, 11.0f, 0.001f, length);
  AddPartial(s, 0, hz * 9.9, velocity * 0.06f, 40.0f, 0.001f, length);
  // Seeding from the pitch makes the same note sound identical each time while different notes get
  // different knocks: 440 Hz gives seed 3080.
  Signal knock = WhiteNoise(0.008, static_cast<uint32_t>(hz * 7));
  Biquad bp = Biquad::Bandpass(hz * 2.5, 1.5);
  for (size_t i = 0; i < knock.size(); ++i) s[i] += bp.Process(knock[i]) * velocity * 0.25f;
  FadeOut(s, 0.02);
  return s;
}

Signal Pad(double hz, double seconds, float velocity) {
  // Short notes spend at most 40% of their time swelling: 1 s gives 0.4 s, while 2 s is capped at
  // 0.7 s.
  double attack = std::min(0.7, seconds * 0.4), release = 1.2;
  double length = seconds + release;
  Signal s(Frames(length), 0.0f);
  const double detune[] = {-0.07, 0.0, 0.07};  // semitones
  for (int v = 0; v < 3; ++v) {
    double f = hz * std::pow(2.0, detune[v] / 12.0);
    // Odd harmonics at 1/k² give a triangle-like tone. The three slightly detuned copies start at
    // different phases and beat slowly against each other.
    for (int k = 1; k <= 7; k += 2) {
      float amp = velocity / 3.0f / (k * k);
      AddPartial(s, 0, f * k, amp, 0.1f, 0.001f, length, v * 1.7 + k);
    }
  }
  size_t a = Frames(attack), end = Frames(seconds), r = Frames(release);
  for (size_t i = 0; i < s.size(); ++i) {
    float env = 1.0f;
    if (i < a) env = std::sin(0.5f * static_cast<float>(kPi) * static_cast<float>(i) / a);
    if (i >= end) env *= std::max(0.0f, 1.0f - static_cast<float>(i - end) / r);
    s[i] *= env * env;
  }
  Biquad lp = Biquad::Lowpass(std::min(hz * 5, 4000.0));
  lp.Run(s);
  FadeOut(s, 0.02);
  return s;
}

Signal Bass(double hz, double seconds, float velocity) {
  double length = seconds + 0.12;
  Signal s(Frames(length), 0.0f);
  AddPartial(s, 0, hz, velocity, 0.9f, 0.006f, length);
  AddPartial(s, 0, hz * 2, velocity * 0.3f, 2.5f, 0.004f, length);
  AddPartial(s, 0, hz * 3, velocity * 0.1f, 5.0f, 0.004f, length);
  size_t end = Frames(seconds);
  size_t r = Frames(0.1);
  for (size_t i = end; i < s.size(); ++i)
    s[i] *= std::max(0.0f, 1.0f - static_cast<float>(i - end) / r);
  FadeOut(s, 0.01);
  return s;
}

Signal Horn(double hz, double seconds, float velocity) {
  double length = seconds + 0.25;
  size_t n = Frames(length);
  Signal s(n, 0.0f);
  // Each harmonic is its own partial; the swell comes from a per-harmonic gain curve.
  for (int k = 1; k <= 10; ++k) {
    Signal h;
    AddPartial(h, 0, hz * k, 1.0f / k, 0.0f, 0.001f, length, 0.5 * k);
    for (size_t i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / kRate;
      // The value rises from 0.25 to about 0.67 in 50 ms and settles near 0.59. Raised to k - 1,
      // it leaves the fundamental alone and opens the upper harmonics most, like a brassy attack.
      float bright =
          0.25f + 0.45f * std::min(1.0f, t / 0.05f) * (0.75f + 0.25f * std::exp(-t * 6.0f));
      s[i] += h[i] * std::pow(bright, static_cast<float>(k - 1));
    }
  }
  size_t a = Frames(0.03), end = Frames(seconds), r = Frames(0.22);
  for (size_t i = 0; i < n; ++i) {
    float env = i < a ? static_cast<float>(i) / a : 1.0f;
    if (i >= end) env *= std::max(0.0f, 1.0f - static_cast<float>(i - end) / r);
    s[i] *= env * velocity * 0.55f;
  }
  FadeOut(s, 0.01);
  return s;
}

Signal SoftKick(float velocity) {
  size_t n = Frames(0.25);
  Signal s(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = 48 + 70 * std::exp(-t * 30);
    // The pitch falls from 118 Hz towards 48 Hz. Summing the phase step by step keeps the wave
    // continuous; sin(2πft) with a changing f would give the wrong pitch.
    phase += 2 * kPi * f / kRate;
    float env = static_cast<float>(std::exp(-t * 14)) * std::min(1.0f, static_cast<float>(i) / 48);
    s[i] = static_cast<float>(std::sin(phase)) * env * velocity;
  }
  FadeOut(s, 0.01);
  return s;
}

Signal Shaker(float velocity, uint32_t seed) {
  Signal s = WhiteNoise(0.07, seed);
  Biquad bp = Biquad::Bandpass(7000, 1.2);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // Rises over 8 ms, then the exponential takes over, so the noise burst starts without a click.
    float env = std::min(1.0f, t / 0.008f) * std::exp(-t * 55.0f);
    s[i] = bp.Process(s[i]) * env * velocity;
  }
  FadeOut(s, 0.005);
  return s;
}

Stereo::Stereo(double seconds)
    : left(synth::Frames(seconds), 0.0f), right(synth::Frames(seconds), 0.0f) {}

void Stereo::Mix(const Signal& s, double startSeconds, float gain, float pan) {
  size_t start = synth::Frames(startSeconds);
  if (left.size() < start + s.size()) {
    left.resize(start + s.size(), 0.0f);
    right.resize(start + s.size(), 0.0f);
  }
  // Equal-power panning: the pan becomes an angle from 0 to a quarter circle. The centre gives cos
  // 45° × 1.414 = 1 on both sides; hard left gives 1.414 and 0.
  float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * static_cast<float>(kPi);
  float gl = std::cos(angle) * gain * 1.41421356f, gr = std::sin(angle) * gain * 1.41421356f;
  for (size_t i = 0; i < s.size(); ++i) {
    left[start + i] += s[i] * gl;
    right[start + i] += s[i] * gr;
  }
}

namespace {

// A feedback delay: the output is what went in one buffer length ago, and a low-passed part of it
// is fed back. More damping makes repeats duller. The length must be at least 1.
class Comb {
 public:
  explicit Comb(size_t length) : buffer_(length, 0.0f) {}
  float Process(float x, float feedback, float damping) {
    float out = buffer_[pos_];
    store_ = out * (1 - damping) + store_ * damping;
    buffer_[pos_] = x + store_ * feedback;
    if (++pos_ == buffer_.size()) pos_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  size_t pos_ = 0;
  float store_ = 0;
};

// Smears the combs' echoes into a denser tail, with a fixed feedback of 0.5. The length must be at
// least 1.
class Allpass {
 public:
  explicit Allpass(size_t length) : buffer_(length, 0.0f) {}
  float Process(float x) {
    float b = buffer_[pos_];
    float out = b - x;
    buffer_[pos_] = x + b * 0.5f;
    if (++pos_ == buffer_.size()) pos_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  size_t pos_ = 0;
};

}  // namespace

void Stereo::Reverb(float mix, float room, float damping) {
  // Delay lengths (in samples at 48 kHz) are mutually prime so the echoes do not pile up.
  const size_t combs[] = {1687, 1601, 1867, 1931, 1433, 1553};
  const size_t allpasses[] = {829, 601, 487};
  // The right side's delays are 37 samples longer, so the two tails differ and the reverb sounds
  // wide.
  const size_t spread = 37;
  // Room for the tail to ring out.
  size_t tail = synth::Frames(2.0 * room + 0.5);
  size_t n = Frames() + tail;
  left.resize(n, 0.0f);
  right.resize(n, 0.0f);
  // Stays between 0.7 and 0.952 for any room value; at 1 or more the combs would never die away. A
  // room of 0.5 gives 0.826.
  float feedback = 0.7f + 0.28f * std::clamp(room, 0.0f, 1.0f) * 0.9f;
  for (int side = 0; side < 2; ++side) {
    std::vector<float>& ch = side == 0 ? left : right;
    std::vector<Comb> cs;
    std::vector<Allpass> as;
    for (size_t c : combs) cs.emplace_back(c + side * spread);
    for (size_t a : allpasses) as.emplace_back(a + side * spread);
    std::vector<float> wet(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
      float in = (left[i] + right[i]) * 0.5f * 0.12f;
      float acc = 0;
      for (auto& c : cs) acc += c.Process(in, feedback, damping);
      for (auto& a : as) acc = a.Process(acc);
      wet[i] = acc;
    }
    for (size_t i = 0; i < n; ++i) ch[i] += wet[i] * mix;
  }
}

void Stereo::Echo(double seconds, float feedback, float mix) {
  size_t d = std::max<size_t>(1, synth::Frames(seconds));
  // Leaves space for six repeats after the last frame.
  size_t n = Frames() + d * 6;
  left.resize(n, 0.0f);
  right.resize(n, 0.0f);
  std::vector<float> l = left, r = right;
  std::vector<float> el(n, 0.0f), er(n, 0.0f);
  for (size_t i = d; i < n; ++i) {
    // Ping-pong: the left echo feeds the right one and back.
    el[i] = (l[i - d] + er[i - d] * feedback);
    er[i] = el[i - d] * feedback;
  }
  for (size_t i = 0; i < n; ++i) {
    left[i] += el[i] * mix;
    right[i] += er[i] * mix;
  }
}

// Adds whatever rings past the loop's end onto its start, so the repeat carries its own tail. With
// a loop of 4 and 6 frames, frames 4 and 5 are added to 0 and 1. A shorter signal is padded with
// silence.
void Stereo::WrapLoop(size_t loopFrames) {
  if (loopFrames == 0) return;
  for (size_t i = loopFrames; i < Frames(); ++i) {
    left[i % loopFrames] += left[i];
    right[i % loopFrames] += right[i];
  }
  left.resize(loopFrames, 0.0f);
  right.resize(loopFrames, 0.0f);
}

void Stereo::Lowpass(double hz) {
  Biquad a = Biquad::Lowpass(hz), b = Biquad::Lowpass(hz);
  a.Run(left);
  b.Run(right);
}

float Stereo::Peak() const {
  float p = 0;
  for (size_t i = 0; i < left.size(); ++i) p = std::max({p, std::abs(left[i]), std::abs(right[i])});
  return p;
}

void Stereo::Normalize(float peak) {
  // One gain from the louder channel keeps the stereo balance. Near silence is left alone, as
  // dividing by it would blow up noise or give infinity.
  float p = Peak();
  if (p < 1e-6f) return;
  float g = peak / p;
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] *= g;
    right[i] *= g;
  }
}

PcmData Stereo::ToPcm() const {
  PcmData pcm;
  pcm.channels = 2;
  pcm.sampleRate = kRate;
  pcm.samples.resize(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    pcm.samples[2 * i] = left[i];
    pcm.samples[2 * i + 1] = right[i];
  }
  return pcm;
}

PcmData Stereo::ToMonoPcm() const {
  Signal s(left.size());
  // Averaging rather than adding keeps the mono peak no higher than the louder channel's.
  for (size_t i = 0; i < left.size(); ++i) s[i] = 0.5f * (left[i] + right[i]);
  return MonoPcm(s);
}

void Normalize(Signal& s, float peak) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  if (p < 1e-6f) return;
  for (float& x : s) x *= peak / p;
}

PcmData MonoPcm(const Signal& s) {
  PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = kRate;
  pcm.samples = s;
  return pcm;
}

}  // namespace pt::synth
