// The town's background: seamless loops for each zone (water, birds, the street, the fair,
// wind, the night's crickets) and a few distant one-shots a sequencer drops in between. All
// of it sits well above 250 Hz where a phone's speaker plays it, and stays soft: these sounds
// are heard for minutes under everything else.
#include <algorithm>
#include <cmath>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synth.h"

namespace pt::sounds {
namespace {

using namespace synth;

// Filters `raw` as if it repeated for ever: filtering twice over a doubled copy and keeping the
// second half leaves no start-up edge at the seam.
Signal LoopFiltered(const Signal& raw, const std::vector<Biquad>& filters) {
  Signal twice(raw);
  twice.insert(twice.end(), raw.begin(), raw.end());
  for (Biquad f : filters) f.Run(twice);
  return Signal(twice.begin() + static_cast<long>(raw.size()), twice.end());
}

// A slow swell with whole cycles over the loop (so it joins up): 1 - depth .. 1.
float Swell(size_t i, size_t n, int cycles, float depth, double phase = 0) {
  double t = static_cast<double>(i) / static_cast<double>(n);
  return 1.0f - depth * 0.5f * static_cast<float>(1 - std::cos(2 * kPi * cycles * t + phase));
}

void RemoveMean(Signal& s) {
  double mean = 0;
  for (float x : s) mean += x;
  mean /= static_cast<double>(std::max<size_t>(s.size(), 1));
  for (float& x : s) x -= static_cast<float>(mean);
}

PcmData FinishLoop(Stereo& out, size_t frames, float peak) {
  out.WrapLoop(frames);
  for (auto* side : {&out.left, &out.right}) RemoveMean(*side);
  out.Normalize(peak);
  return out.ToPcm();
}

PcmData FinishShot(Signal s, float peak) {
  Biquad::Highpass(120).Run(s);
  FadeIn(s, 0.004);
  FadeOut(s, 0.02);
  Normalize(s, peak);
  return MonoPcm(s);
}

// One bird's call: a quick run of rising and falling whistles.
Signal Chirp(Rng& rng, double baseHz) {
  Signal s;
  int notes = rng.Range(2, 5);
  double at = 0;
  for (int k = 0; k < notes; ++k) {
    double len = 0.05 + 0.06 * rng.Unit();
    double from = baseHz * (0.9 + 0.3 * rng.Unit()), to = from * (0.75 + 0.6 * rng.Unit());
    size_t start = Frames(at), n = Frames(len);
    if (s.size() < start + n) s.resize(start + n, 0.0f);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / static_cast<double>(n);
      double f = from + (to - from) * t + 220 * std::sin(2 * kPi * 28 * t);
      phase += 2 * kPi * f / kRate;
      float env = static_cast<float>(std::sin(kPi * t));
      s[start + i] += static_cast<float>(std::sin(phase)) * env * env;
    }
    at += len + 0.03 + 0.05 * rng.Unit();
  }
  return s;
}

}  // namespace

// Water falling into the fountain's basin: bright, gently moving noise with small splashes.
PcmData AmbienceFountain() {
  const size_t n = Frames(6.0);
  Rng rng(101);
  Signal raw(n);
  for (size_t i = 0; i < n; ++i) raw[i] = rng.Signed() * Swell(i, n, 3, 0.25f);
  Stereo out(6.0);
  Signal l = LoopFiltered(raw, {Biquad::Bandpass(1800, 0.6), Biquad::Lowpass(6000)});
  Signal r = LoopFiltered(raw, {Biquad::Bandpass(2300, 0.6), Biquad::Lowpass(6500)});
  // The right side hears the water a moment later: width without a second noise source.
  std::rotate(r.begin(), r.begin() + static_cast<long>(Frames(0.37)), r.end());
  out.Mix(l, 0, 1.0f, -0.6f);
  out.Mix(r, 0, 1.0f, 0.6f);
  for (int k = 0; k < 14; ++k) {
    Signal drop = WhiteNoise(0.08, 200 + k);
    Biquad bp = Biquad::Bandpass(900 + 2200 * rng.Unit(), 3.0);
    for (size_t i = 0; i < drop.size(); ++i)
      drop[i] = bp.Process(drop[i]) * std::exp(-static_cast<float>(i) / kRate * 45.0f);
    out.Mix(drop, 6.0 * rng.Unit(), 0.6f, rng.Signed() * 0.7f);
  }
  return FinishLoop(out, n, 0.5f);
}

// Songbirds in the trees, near and far, never in a pattern you notice.
PcmData AmbienceBirds() {
  const double seconds = 12.0;
  Stereo out(seconds);
  Rng rng(113);
  const double voices[] = {2900, 3800, 4600, 3300};
  for (int k = 0; k < 16; ++k) {
    double hz = voices[k % 4];
    float near = 0.35f + 0.65f * rng.Unit();
    out.Mix(Chirp(rng, hz), seconds * rng.Unit(), near, rng.Signed() * 0.8f);
  }
  // Leaves in a breath of air underneath.
  const size_t n = Frames(seconds);
  Signal air(n);
  for (size_t i = 0; i < n; ++i) air[i] = rng.Signed() * Swell(i, n, 2, 0.6f) * 0.05f;
  air = LoopFiltered(air, {Biquad::Bandpass(1200, 0.5)});
  out.Mix(air, 0, 1.0f, 0);
  out.Reverb(0.18f, 0.7f);
  return FinishLoop(out, n, 0.45f);
}

// The main street: a low rumble of the town, cars swelling past now and then.
PcmData AmbienceTraffic() {
  const double seconds = 12.0;
  const size_t n = Frames(seconds);
  Rng rng(127);
  Signal rumble(n);
  for (size_t i = 0; i < n; ++i) rumble[i] = rng.Signed();
  Signal body = LoopFiltered(rumble, {Biquad::Lowpass(700, 0.8), Biquad::Highpass(180)});
  Signal hiss = LoopFiltered(rumble, {Biquad::Bandpass(1600, 0.7)});
  Stereo out(seconds);
  // Three passes over the loop, each panning across as it swells and fades.
  const double passes[][2] = {{1.0, -1}, {5.2, 1}, {8.7, -1}};
  Signal left(n, 0.0f), right(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    float l = 0.35f, r = 0.35f;
    for (const auto& p : passes) {
      double d = (t - p[0] - 1.4) / 1.2;
      for (double wrap : {-seconds, 0.0, seconds}) {
        double dd = (t + wrap - p[0] - 1.4) / 1.2;
        if (std::abs(dd) < std::abs(d)) d = dd;
      }
      float g = static_cast<float>(std::exp(-d * d));
      float pan = static_cast<float>(std::clamp(d * p[1] * 0.8, -1.0, 1.0));
      l += g * (1 - pan) * 0.6f;
      r += g * (1 + pan) * 0.6f;
    }
    float x = body[i] * 0.8f + hiss[i] * 0.5f;
    left[i] = x * l;
    right[i] = x * r;
  }
  out.left = left;
  out.right = right;
  return FinishLoop(out, n, 0.45f);
}

// The fairground: a carousel's tune on bells and mallets over a crowd's murmur.
PcmData AmbienceFair() {
  const double beat = 0.5, seconds = 24 * beat;  // eight bars of three
  const size_t n = Frames(seconds);
  Stereo out(seconds);
  // C major waltz: the tune on beat one and three of each bar, the chord on two and three.
  const int tune[] = {76, 79, 84, 83, 81, 79, 77, 76, 74, 76, 79, 77,
                      76, 72, 74, 76, 79, 76, 74, 71, 72, 74, 76, 72};
  const int chords[8][3] = {{60, 64, 67}, {60, 64, 67}, {65, 69, 72}, {67, 71, 74},
                            {60, 64, 67}, {57, 60, 64}, {65, 69, 72}, {67, 71, 74}};
  for (int b = 0; b < 24; ++b) {
    out.Mix(Bell(MidiToHz(tune[b]), 0.9, 0.5f), b * beat, 0.55f, 0.25f);
    if (b % 3 != 0)
      for (int note : chords[b / 3])
        out.Mix(Mallet(MidiToHz(note), 0.4, 0.3f), b * beat, 0.3f, -0.3f);
    else
      out.Mix(Mallet(MidiToHz(chords[b / 3][0] - 12), 0.6, 0.6f), b * beat, 0.45f, -0.1f);
  }
  Rng rng(131);
  Signal crowd(n);
  for (size_t i = 0; i < n; ++i) crowd[i] = rng.Signed() * Swell(i, n, 5, 0.5f);
  crowd = LoopFiltered(crowd, {Biquad::Bandpass(650, 1.2), Biquad::Bandpass(900, 0.8)});
  out.Mix(crowd, 0, 1.6f, 0.1f);
  out.Reverb(0.3f, 0.85f);
  return FinishLoop(out, n, 0.45f);
}

// Wind through the pines: soft rushing air rising and falling.
PcmData AmbienceWind() {
  const double seconds = 10.0;
  const size_t n = Frames(seconds);
  Rng rng(137);
  Signal raw(n);
  for (size_t i = 0; i < n; ++i) raw[i] = rng.Signed();
  Signal low = LoopFiltered(raw, {Biquad::Bandpass(450, 0.9), Biquad::Lowpass(1500)});
  Signal high = LoopFiltered(raw, {Biquad::Bandpass(1300, 1.4)});
  Stereo out(seconds);
  for (size_t i = 0; i < n; ++i) {
    out.left[i] = low[i] * Swell(i, n, 2, 0.7f) + high[i] * 0.5f * Swell(i, n, 3, 0.8f, 1.0);
    out.right[i] = low[i] * Swell(i, n, 2, 0.7f, 1.7) + high[i] * 0.5f * Swell(i, n, 3, 0.8f, 2.4);
  }
  return FinishLoop(out, n, 0.45f);
}

// A summer night: crickets chirping in trains, far and near, and a hush of air.
PcmData AmbienceNight() {
  const double seconds = 8.0;
  const size_t n = Frames(seconds);
  Stereo out(seconds);
  struct Cricket {
    double hz, rate, pan, gain;
  };
  const Cricket crickets[] = {
      {4400, 2.5, -0.6, 0.7}, {4900, 2.0, 0.5, 0.5}, {4100, 1.5, 0.1, 0.35}};
  for (const Cricket& c : crickets) {
    Signal s(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      // Each chirp is three quick pulses; `rate` chirps a second (whole counts over the loop).
      double chirp = std::fmod(t * c.rate, 1.0);
      double pulse = std::fmod(chirp * 24.0, 1.0);
      float gate = chirp < 0.125 ? static_cast<float>(std::sin(kPi * pulse)) : 0.0f;
      s[i] = static_cast<float>(std::sin(2 * kPi * c.hz * t)) * gate * gate;
    }
    out.Mix(s, 0, static_cast<float>(c.gain), static_cast<float>(c.pan));
  }
  Rng rng(139);
  Signal air(n);
  for (size_t i = 0; i < n; ++i) air[i] = rng.Signed() * 0.08f;
  air = LoopFiltered(air, {Biquad::Bandpass(700, 0.6)});
  out.Mix(air, 0, 1.0f, 0);
  return FinishLoop(out, n, 0.4f);
}

// One bird calling from a tree nearby.
PcmData AmbienceChirp() {
  Rng rng(149);
  Signal s = Chirp(rng, 3600);
  Signal tail(Frames(0.15), 0.0f);
  s.insert(s.end(), tail.begin(), tail.end());
  return FinishShot(std::move(s), 0.6f);
}

// A car's horn down the street: two short honks.
PcmData AmbienceHorn() {
  Signal s(Frames(0.75), 0.0f);
  for (double start : {0.0, 0.3}) {
    size_t at = Frames(start), len = Frames(0.2);
    for (size_t i = 0; i < len && at + i < s.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      float env = std::min(1.0f, static_cast<float>(t / 0.01)) *
                  std::min(1.0f, static_cast<float>((0.2 - t) / 0.03));
      double x = 0;
      for (int k = 1; k <= 6; ++k)
        x += (std::sin(2 * kPi * 415 * k * t) + std::sin(2 * kPi * 523 * k * t)) / k;
      s[at + i] += static_cast<float>(x) * env;
    }
  }
  Biquad::Lowpass(2500).Run(s);
  return FinishShot(std::move(s), 0.5f);
}

// An owl in the woods at night: hoo, hoo-hoo.
PcmData AmbienceOwl() {
  Signal s(Frames(1.6), 0.0f);
  for (double start : {0.0, 0.65, 0.95}) {
    size_t at = Frames(start), len = Frames(0.28);
    double phase = 0;
    for (size_t i = 0; i < len && at + i < s.size(); ++i) {
      double t = static_cast<double>(i) / static_cast<double>(len);
      double f = 380 + 40 * std::sin(kPi * t);
      phase += 2 * kPi * f / kRate;
      float env = static_cast<float>(std::sin(kPi * t));
      s[at + i] += static_cast<float>(std::sin(phase) + 0.35 * std::sin(2 * phase)) * env * env;
    }
  }
  return FinishShot(std::move(s), 0.55f);
}

// A fairground bell: ding-ding.
PcmData AmbienceChime() {
  Signal s(Frames(1.4), 0.0f);
  for (double start : {0.0, 0.22}) {
    Signal b = Bell(MidiToHz(88), 1.1, 0.8f);
    size_t at = Frames(start);
    for (size_t i = 0; i < b.size() && at + i < s.size(); ++i) s[at + i] += b[i];
  }
  return FinishShot(std::move(s), 0.5f);
}

}  // namespace pt::sounds
