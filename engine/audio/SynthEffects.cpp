// The game's effect sounds, each short and soft-edged: tuned partials for chimes, filtered
// noise for air, water and impacts, never a raw square edge. A phone's speaker gives almost
// nothing below 250 Hz, so every low sound (thumps, booms, the motor) also carries its body in
// the mids, where it is heard.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synth.h"

namespace pt::sounds {
namespace {

using namespace synth;

PcmData FinishMono(Signal s, float peak = SoundLibrary::kEffectPeak) {
  // Low thumps leave an offset that would make the speaker cone sit off centre.
  Biquad::Highpass(25).Run(s);
  FadeOut(s, 0.005);
  Normalize(s, peak);
  return MonoPcm(s);
}

// A stereo sketch cut to `seconds`, folded to mono and faded over its last `fade` seconds.
PcmData FinishStereo(Stereo& out, double seconds, double fade) {
  out.left.resize(Frames(seconds));
  out.right.resize(Frames(seconds));
  Signal s = out.ToMonoPcm().samples;
  FadeOut(s, fade);
  return FinishMono(std::move(s));
}

void MixInto(Signal& out, const Signal& s, double start, float gain) {
  size_t at = Frames(start);
  if (out.size() < at + s.size()) out.resize(at + s.size(), 0.0f);
  for (size_t i = 0; i < s.size(); ++i) out[at + i] += s[i] * gain;
}

// Filtered noise burst with an attack and exponential decay.
Signal NoiseBurst(double seconds, uint32_t seed, Biquad filter, float attack, float decay) {
  Signal s = WhiteNoise(seconds, seed);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float env = std::min(1.0f, t / std::max(attack, 0.0005f)) * std::exp(-t * decay);
    s[i] = filter.Process(s[i]) * env;
  }
  return s;
}

// A sine whose pitch glides from `from` to `to` Hz (exponentially), with a decay envelope.
Signal Glide(double from, double to, double seconds, float decay, float attack = 0.002f) {
  size_t n = Frames(seconds);
  Signal s(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    double f = from * std::pow(to / from, t);
    phase += 2 * kPi * f / kRate;
    float time = static_cast<float>(i) / kRate;
    float env = std::min(1.0f, time / attack) * std::exp(-time * decay);
    s[i] = static_cast<float>(std::sin(phase)) * env;
  }
  FadeOut(s, 0.005);
  return s;
}

}  // namespace

// A soft wooden tick: short high blip with a falling pitch and a breath of noise.
PcmData Click() {
  Signal s = Glide(1900, 1300, 0.06, 70.0f, 0.0008f);
  MixInto(s, NoiseBurst(0.015, 3, Biquad::Bandpass(3500, 1.0), 0.0005f, 300.0f), 0, 0.35f);
  return FinishMono(std::move(s), 0.6f);
}

// Two bell notes stepping up a fourth (B5 then E6), with a sparkle on top.
PcmData Coins() {
  Signal s;
  MixInto(s, Bell(MidiToHz(83), 0.08, 0.8f), 0, 1.0f);
  MixInto(s, Bell(MidiToHz(88), 0.35, 1.0f), 0.075, 1.0f);
  MixInto(s, Bell(MidiToHz(95), 0.2, 0.25f), 0.075, 1.0f);
  s.resize(Frames(0.9));
  FadeOut(s, 0.25);
  return FinishMono(std::move(s));
}

// A little fanfare: C-E-G rising, then a held C major chord on horns with a bell on top.
PcmData LevelUp() {
  Stereo out(1.9);
  const int run[] = {60, 64, 67};
  double step = 0.11;
  for (int i = 0; i < 3; ++i) {
    out.Mix(Horn(MidiToHz(run[i]), step * 0.9, 0.8f), i * step, 0.6f, -0.2f + 0.2f * i);
    out.Mix(Bell(MidiToHz(run[i] + 12), step, 0.5f), i * step, 0.3f, 0);
  }
  double hold = 3 * step;
  for (int m : {60, 64, 67, 72})
    out.Mix(Horn(MidiToHz(m), 0.8, 0.7f), hold, 0.45f, (m - 66) / 12.0f);
  out.Mix(Bell(MidiToHz(84), 0.6, 0.8f), hold, 0.5f, 0);
  out.Mix(Bass(MidiToHz(48), 0.8, 0.8f), hold, 0.5f, 0);
  out.Reverb(0.15f, 0.5f, 0.4f);
  return FinishStereo(out, 1.9, 0.3);
}

// One short "woof": a voiced tone sweeping up then down, shaped by two mouth resonances and
// kept below harsh frequencies.
PcmData Bark() {
  double seconds = 0.22;
  size_t n = Frames(seconds);
  Signal voiced(n, 0.0f);
  Rng rng(17);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double x = t / seconds;
    // Pitch contour: up fast from 330 Hz to 520 Hz, then down to 280 Hz.
    double f = x < 0.2 ? 330 + (520 - 330) * (x / 0.2) : 520 - (520 - 280) * ((x - 0.2) / 0.8);
    phase += 2 * kPi * f / kRate;
    // A soft sawtooth: a few harmonics only.
    double v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(phase * k) / k;
    float env = static_cast<float>(std::min(1.0, t / 0.012) * std::exp(-t * 11.0));
    voiced[i] = static_cast<float>(v) * env + rng.Signed() * 0.15f * env;
  }
  Signal s(n, 0.0f);
  Biquad f1 = Biquad::Bandpass(900, 2.2), f2 = Biquad::Bandpass(1800, 3.0),
         f0 = Biquad::Lowpass(700);
  for (size_t i = 0; i < n; ++i)
    s[i] =
        f1.Process(voiced[i]) * 1.0f + f2.Process(voiced[i]) * 0.45f + f0.Process(voiced[i]) * 0.6f;
  Biquad soft = Biquad::Lowpass(3200);
  soft.Run(s);
  s.resize(Frames(0.3), 0.0f);
  FadeOut(s, 0.04);
  return FinishMono(std::move(s));
}

// A quick snap of teeth: a bright click and a soft low thump.
PcmData Bite() {
  Signal s = NoiseBurst(0.06, 29, Biquad::Bandpass(2600, 1.4), 0.0008f, 90.0f);
  MixInto(s, Glide(420, 160, 0.1, 35.0f), 0.005, 0.35f);
  MixInto(s, NoiseBurst(0.04, 31, Biquad::Bandpass(1800, 2.0), 0.0008f, 120.0f), 0.07, 0.6f);
  return FinishMono(std::move(s));
}

// Air moving past: noise through a resonance that sweeps from `low` up by `span` Hz and back.
static Signal AirSweep(double seconds, double low, double span, uint32_t seed) {
  Signal noise = WhiteNoise(seconds, seed);
  Signal s(noise.size());
  Biquad bp;
  for (size_t i = 0; i < noise.size(); ++i) {
    double x = static_cast<double>(i) / noise.size();
    double center = low + span * std::sin(kPi * x);
    if (i % 64 == 0) bp.SetBandpass(center, 1.6);
    float env = static_cast<float>(std::pow(std::sin(kPi * x), 1.6));
    s[i] = bp.Process(noise[i]) * env;
  }
  return s;
}

PcmData Whoosh() {
  return FinishMono(AirSweep(0.5, 350, 1400, 37), 0.7f);
}

// Water: a low splash of noise, then scattered droplets (short rising sine chirps).
PcmData Splash() {
  Signal s = NoiseBurst(0.5, 41, Biquad::Lowpass(1800), 0.004f, 9.0f);
  Rng rng(43);
  for (int i = 0; i < 22; ++i) {
    double at = 0.03 + rng.Unit() * 0.6;
    double f = 700 + rng.Unit() * 1300;
    float gain = 0.25f + rng.Unit() * 0.3f;
    MixInto(s, Glide(f, f * 1.6, 0.05, 60.0f), at, gain * static_cast<float>(std::exp(-at * 2.5)));
  }
  s.resize(Frames(0.8), 0.0f);
  FadeOut(s, 0.15);
  return FinishMono(std::move(s));
}

// A soft paw on the ground: a muffled thump with the pat of the pad on top.
PcmData Footstep() {
  Signal s = NoiseBurst(0.09, 47, Biquad::Lowpass(900), 0.002f, 55.0f);
  MixInto(s, Glide(130, 70, 0.08, 45.0f), 0, 0.35f);
  MixInto(s, NoiseBurst(0.05, 48, Biquad::Bandpass(1300, 1.2), 0.001f, 85.0f), 0.002, 1.6f);
  return FinishMono(std::move(s), 0.6f);
}

// A ball knocked by the dog: a hollow rubbery pock, pitch falling a little.
PcmData Knock() {
  Signal s = Glide(520, 360, 0.14, 30.0f, 0.001f);
  MixInto(s, Glide(1040, 700, 0.06, 60.0f), 0, 0.3f);
  MixInto(s, NoiseBurst(0.03, 71, Biquad::Bandpass(1500, 1.5), 0.0005f, 150.0f), 0, 0.5f);
  return FinishMono(std::move(s), 0.7f);
}

// Something landing on the ground: a dull thump with its body in the mids.
PcmData Thud() {
  Signal s = NoiseBurst(0.18, 73, Biquad::Bandpass(600, 0.9), 0.002f, 28.0f);
  MixInto(s, Glide(200, 110, 0.16, 22.0f), 0, 0.35f);
  MixInto(s, Glide(420, 260, 0.1, 40.0f), 0, 0.6f);
  return FinishMono(std::move(s), 0.75f);
}

// A ball rolling over grass and paving: a soft rumble with small irregular ticks.
PcmData Roll() {
  Signal s = NoiseBurst(0.6, 75, Biquad::Bandpass(420, 0.8), 0.04f, 1.5f);
  Rng rng(77);
  for (int i = 0; i < 14; ++i)
    MixInto(s,
            NoiseBurst(0.02, 80 + static_cast<uint32_t>(i), Biquad::Bandpass(900, 2.0), 0.0008f,
                       160.0f),
            rng.Unit() * 0.55, 0.25f + rng.Unit() * 0.2f);
  s.resize(Frames(0.6), 0.0f);
  FadeIn(s, 0.03);
  FadeOut(s, 0.08);
  return FinishMono(std::move(s), 0.5f);
}

// A treat found: three quick rising bells (G6, B6, D7) with a shimmer.
PcmData Chime() {
  Signal s;
  const int notes[] = {91, 95, 98};
  for (int i = 0; i < 3; ++i) MixInto(s, Bell(MidiToHz(notes[i]), 0.5, 0.8f), i * 0.07, 0.8f);
  Rng rng(79);
  for (int i = 0; i < 8; ++i)
    MixInto(s, Bell(MidiToHz(100 + rng.Unit() * 8), 0.12, 0.3f), 0.1 + i * 0.04, 0.15f);
  s.resize(Frames(0.9), 0.0f);
  FadeOut(s, 0.25);
  return FinishMono(std::move(s));
}

// Water under pressure (the hydrant's spray): bright hiss with a slow wobble; loops
// seamlessly (filtered over two passes, the second kept).
PcmData Hiss() {
  const double seconds = 2.0;
  size_t n = Frames(seconds);
  Signal raw = WhiteNoise(seconds, 83);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    raw[i] *= static_cast<float>(0.8 + 0.2 * std::sin(2 * kPi * 3 * t));  // 3 Hz: whole cycles
  }
  Signal twice(raw);
  twice.insert(twice.end(), raw.begin(), raw.end());
  Biquad hp = Biquad::Highpass(900), lp = Biquad::Lowpass(6500);
  hp.Run(twice);
  lp.Run(twice);
  Signal s(twice.begin() + static_cast<long>(n), twice.end());
  Normalize(s, 0.35f);
  return MonoPcm(s);
}

// The pitching machine's shot: a spring's thunk and the ball whizzing off.
PcmData Pitch() {
  Signal s = Glide(420, 200, 0.12, 25.0f, 0.001f);
  MixInto(s, NoiseBurst(0.05, 85, Biquad::Bandpass(1200, 1.2), 0.0005f, 90.0f), 0, 0.6f);
  Signal whizz = NoiseBurst(0.35, 87, Biquad::Bandpass(2400, 2.5), 0.03f, 8.0f);
  MixInto(s, whizz, 0.03, 0.5f);
  return FinishMono(std::move(s), 0.75f);
}

// A voiced call: a few harmonics along a pitch contour (`pitch(x)` in Hz for x in 0..1),
// through a mouth resonance, with breath in it.
Signal Call(double seconds, const std::function<double(double)>& pitch, double formant,
            float breath, uint32_t seed, int harmonics = 8, double vibrato = 0) {
  size_t n = Frames(seconds);
  Signal voiced(n);
  Rng rng(seed);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate, x = t / seconds;
    double f = pitch(x) * (1 + vibrato * std::sin(2 * kPi * 7 * t));
    phase += 2 * kPi * f / kRate;
    double v = 0;
    for (int k = 1; k <= harmonics; ++k) v += std::sin(phase * k) / k;
    float env = static_cast<float>(std::min(1.0, t / 0.015) * std::min(1.0, (1 - x) / 0.2));
    voiced[i] = (static_cast<float>(v) + rng.Signed() * breath) * env;
  }
  Biquad mouth = Biquad::Bandpass(formant, 1.6), body = Biquad::Lowpass(formant * 2.2);
  Signal s(n);
  for (size_t i = 0; i < n; ++i) s[i] = mouth.Process(voiced[i]) + 0.5f * body.Process(voiced[i]);
  return s;
}

// A rabbit's squeak: short, high and rising.
PcmData Squeak() {
  Signal s = Call(
      0.16, [](double x) { return 1400 + 900 * x; }, 2600, 0.1f, 89, 5);
  return FinishMono(std::move(s), 0.6f);
}

// A fox's yip: a quick bark that jumps up and falls.
PcmData Yip() {
  Signal s = Call(
      0.2, [](double x) { return x < 0.3 ? 700 + 1500 * x : 1150 - 600 * x; }, 1600, 0.25f, 91);
  return FinishMono(std::move(s), 0.7f);
}

// A boar's grunt: low and rough, with its body in the mids.
PcmData Grunt() {
  Signal s = Call(
      0.32, [](double x) { return 140 - 40 * x; }, 650, 0.7f, 93, 14);
  return FinishMono(std::move(s), 0.8f);
}

// A sheep's "baa": a bleat with a wobble in it.
PcmData Baa() {
  Signal s = Call(
      0.6, [](double x) { return 420 - 60 * x; }, 1100, 0.15f, 95, 10, 0.05);
  return FinishMono(std::move(s), 0.7f);
}

// A small outboard motor; loops seamlessly (every cycle fits the loop exactly).
PcmData BoatEngine() {
  double seconds = 2.0;
  size_t n = Frames(seconds);
  // 24 putts a second and a 72 Hz hum: whole cycles in two seconds.
  const double putt = 24, hum = 72;
  Signal raw(n);
  Rng rng(53);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double cycle = std::fmod(t * putt, 1.0);
    double pulse = std::exp(-cycle * 7.0);
    double tone = 0;
    // A soft fundamental under harmonics up to 860 Hz: on a small speaker those carry the
    // hum's pitch.
    const double weights[] = {0.4, 0.5, 0.4, 0.3, 0.25, 0.2, 0.16, 0.12, 0.1, 0.08, 0.06, 0.05};
    for (int k = 1; k <= 12; ++k) tone += weights[k - 1] * std::sin(2 * kPi * hum * k * t);
    raw[i] = static_cast<float>((0.6 * tone + 0.5 * rng.Signed()) * (0.35 + 0.65 * pulse));
  }
  // Filtering twice over a doubled signal and keeping the second half leaves no start-up edge.
  Signal twice(raw);
  twice.insert(twice.end(), raw.begin(), raw.end());
  Biquad lp = Biquad::Lowpass(1100, 0.9), lp2 = Biquad::Lowpass(2000);
  lp.Run(twice);
  lp2.Run(twice);
  Signal s(twice.begin() + static_cast<long>(n), twice.end());
  // The putts are one-sided pulses: take out their average (a constant keeps the seam intact).
  double mean = 0;
  for (float x : s) mean += x;
  mean /= static_cast<double>(s.size());
  for (float& x : s) x -= static_cast<float>(mean);
  Normalize(s, 0.6f);
  return MonoPcm(s);
}

// A car bump: a thud, a short metallic clang and a little rattle.
PcmData Crash() {
  Signal s = NoiseBurst(0.6, 59, Biquad::Lowpass(2500), 0.001f, 10.0f);
  MixInto(s, Glide(120, 50, 0.3, 12.0f), 0, 0.5f);
  MixInto(s, Glide(320, 140, 0.2, 18.0f), 0, 0.4f);
  Signal clang;
  const double ratios[] = {1.0, 1.47, 2.09, 2.56, 3.21};
  for (int i = 0; i < 5; ++i)
    AddPartial(clang, 0, 420 * ratios[i], 0.3f / (1 + i * 0.5f), 9.0f + i * 3, 0.001f, 0.8);
  MixInto(s, clang, 0.004, 0.9f);
  Rng rng(61);
  for (int i = 0; i < 8; ++i)
    MixInto(s,
            NoiseBurst(0.03, rng.Next(), Biquad::Bandpass(1500 + rng.Unit() * 2500, 3.0), 0.0005f,
                       150.0f),
            0.08 + rng.Unit() * 0.5, 0.3f * static_cast<float>(std::exp(-i * 0.2)));
  s.resize(Frames(1.1), 0.0f);
  FadeOut(s, 0.2);
  return FinishMono(std::move(s));
}

// A rounded boom: a sub-bass drop under noise whose brightness falls away.
PcmData Explosion() {
  double seconds = 2.2;
  Signal noise = WhiteNoise(seconds, 67);
  Signal s(noise.size());
  Biquad lp;
  for (size_t i = 0; i < noise.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    if (i % 64 == 0) lp.SetLowpass(120 + 2600 * std::exp(-t * 4.0f), 0.8);
    float env = std::min(1.0f, t / 0.01f) * std::exp(-t * 2.2f);
    s[i] = lp.Process(noise[i]) * env;
  }
  MixInto(s, Glide(90, 32, 1.2, 3.0f, 0.005f), 0, 0.7f);
  // The body a small speaker can give: a mid thump and a rumble of falling debris.
  MixInto(s, Glide(300, 110, 0.35, 7.0f, 0.004f), 0, 0.6f);
  MixInto(s, NoiseBurst(seconds, 68, Biquad::Bandpass(700, 0.8), 0.02f, 3.0f), 0.02, 1.2f);
  FadeOut(s, 0.4);
  return FinishMono(std::move(s));
}

// A wooden door: a short creak (a jittering low tone through a resonance) and a soft knock.
PcmData Door() {
  double seconds = 0.7;
  size_t n = Frames(seconds);
  Signal s(n);
  Rng rng(71);
  double phase = 0, f = 180;
  Biquad body = Biquad::Bandpass(900, 2.5);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    if (i % 480 == 0) f = 170 + 90 * (t / seconds) + rng.Signed() * 25;
    phase += 2 * kPi * f / kRate;
    // Stick-slip: narrow pulses at the creak's pitch.
    double pulse = std::pow(std::max(0.0, std::sin(phase)), 12);
    float env = static_cast<float>(std::sin(kPi * t / seconds));
    s[i] = body.Process(static_cast<float>(pulse) * env);
  }
  MixInto(s, NoiseBurst(0.12, 73, Biquad::Lowpass(600), 0.001f, 40.0f), seconds - 0.05, 0.9f);
  MixInto(s, Glide(160, 90, 0.12, 30.0f), seconds - 0.05, 0.4f);
  return FinishMono(std::move(s), 0.7f);
}

// A flock lifting off: many wings flapping at their own rates, fading as the birds climb.
PcmData PigeonsTakeOff() {
  Signal s;
  Rng rng(79);
  for (int bird = 0; bird < 7; ++bird) {
    double start = rng.Unit() * 0.25;
    double rate = 9 + rng.Unit() * 5;
    double center = 900 + rng.Unit() * 1200;
    int flaps = 10 + rng.Range(0, 6);
    for (int k = 0; k < flaps; ++k) {
      double at = start + k / rate;
      float gain = static_cast<float>(std::exp(-at * 1.4)) * (0.6f + 0.4f * rng.Unit());
      MixInto(s, NoiseBurst(0.06, rng.Next(), Biquad::Bandpass(center, 1.3), 0.01f, 45.0f), at,
              gain);
    }
  }
  s.resize(Frames(1.7), 0.0f);
  FadeOut(s, 0.3);
  return FinishMono(std::move(s));
}

// A clock's tick: a tiny high knock.
PcmData BombTick() {
  Signal s = Glide(2600, 2300, 0.03, 160.0f, 0.0005f);
  MixInto(s, NoiseBurst(0.02, 83, Biquad::Bandpass(4500, 2.0), 0.0005f, 250.0f), 0, 0.4f);
  s.resize(Frames(0.08), 0.0f);
  return FinishMono(std::move(s), 0.6f);
}

// A puzzle tile settling: a soft wooden tock.
PcmData Slide() {
  Signal s = NoiseBurst(0.12, 89, Biquad::Bandpass(700, 1.2), 0.015f, 35.0f);
  MixInto(s, Mallet(MidiToHz(67), 0.05, 0.5f), 0.03, 0.5f);
  s.resize(Frames(0.35), 0.0f);
  FadeOut(s, 0.1);
  return FinishMono(std::move(s), 0.6f);
}

// Solved: a rising major arpeggio on bells and plucks ending on a bright chord.
PcmData Success() {
  Stereo out(2.2);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    out.Mix(Bell(MidiToHz(notes[i]), 0.3, 0.8f), i * 0.12, 0.5f, -0.3f + 0.2f * i);
    out.Mix(Pluck(MidiToHz(notes[i] - 12), 0.3, 0.6f, 0.5f, 97 + i), i * 0.12, 0.4f, 0);
  }
  for (int m : {72, 76, 79, 88}) out.Mix(Bell(MidiToHz(m), 0.9, 0.6f), 0.5, 0.35f, 0);
  out.Reverb(0.2f, 0.6f, 0.4f);
  return FinishStereo(out, 2.2, 0.4);
}

// A solved puzzle's cheer, made to sit over the success chime (both in C): a horn "ta-da"
// (G5 then C6) as the chime's run ends, a sparkle of high bells, and a swell of applause.
PcmData PuzzleCheer() {
  Stereo out(2.8);
  out.Mix(Horn(MidiToHz(79), 0.18, 0.7f), 0.45, 0.45f, -0.1f);
  out.Mix(Horn(MidiToHz(84), 0.9, 0.8f), 0.62, 0.5f, 0.1f);
  out.Mix(Horn(MidiToHz(76), 0.9, 0.6f), 0.62, 0.3f, -0.2f);
  const int sparkle[] = {91, 96, 100, 103, 96, 100};
  for (int i = 0; i < 6; ++i)
    out.Mix(Bell(MidiToHz(sparkle[i]), 0.5, 0.6f), 0.7 + i * 0.08, 0.22f, i % 2 ? 0.5f : -0.5f);
  Rng rng(311);
  for (int i = 0; i < 120; ++i) {
    double at = 0.4 + 2.0 * rng.Unit() * rng.Unit() + 0.1 * rng.Unit();
    float gain = 0.18f + 0.2f * rng.Unit();
    double hz = 900 + 1800 * rng.Unit();
    Signal clap = NoiseBurst(0.05, 400 + static_cast<uint32_t>(i), Biquad::Bandpass(hz, 1.1),
                             0.001f, 70.0f + 30.0f * rng.Unit());
    out.Mix(clap, at, gain * static_cast<float>(std::exp(-(at - 0.4) * 0.9)), rng.Signed() * 0.8f);
  }
  out.Reverb(0.22f, 0.65f, 0.4f);
  return FinishStereo(out, 2.8, 0.6);
}

// Time is up: two gentle falling notes.
PcmData TimeUp() {
  Signal s;
  MixInto(s, Mallet(MidiToHz(67), 0.3, 0.9f), 0, 1.0f);
  MixInto(s, Mallet(MidiToHz(60), 0.6, 0.9f), 0.28, 1.0f);
  s.resize(Frames(1.2), 0.0f);
  FadeOut(s, 0.3);
  return FinishMono(std::move(s));
}

// A new errand: a quick pluck pick-up into two bright bells a fifth apart (G5, D6).
PcmData QuestNew() {
  Stereo out(0.9);
  out.Mix(Pluck(MidiToHz(74), 0.12, 0.5f, 0.6f, 211), 0, 0.35f, -0.2f);
  out.Mix(Bell(MidiToHz(79), 0.3, 0.8f), 0.07, 0.55f, -0.15f);
  out.Mix(Bell(MidiToHz(86), 0.5, 0.9f), 0.19, 0.55f, 0.15f);
  out.Mix(Pluck(MidiToHz(62), 0.4, 0.5f, 0.4f, 223), 0.19, 0.3f, 0);
  out.Reverb(0.15f, 0.5f, 0.4f);
  return FinishStereo(out, 0.9, 0.25);
}

// An errand done: a mallet run G-C-E, then a bell chord on C with a pluck under it.
PcmData QuestDone() {
  Stereo out(1.5);
  const int run[] = {67, 72, 76};
  for (int i = 0; i < 3; ++i)
    out.Mix(Mallet(MidiToHz(run[i]), 0.2, 0.85f), i * 0.09, 0.5f, -0.25f + 0.25f * i);
  for (int m : {72, 79, 84}) out.Mix(Bell(MidiToHz(m), 0.8, 0.7f), 0.27, 0.4f, (m - 78) / 12.0f);
  out.Mix(Pluck(MidiToHz(48), 0.7, 0.7f, 0.3f, 229), 0.27, 0.45f, 0);
  out.Reverb(0.18f, 0.55f, 0.4f);
  return FinishStereo(out, 1.5, 0.35);
}

// A quicker, higher throw: the ball leaving the hand.
PcmData WhooshHigh() {
  return FinishMono(AirSweep(0.32, 700, 2600, 38), 0.7f);
}

// The ball dropping through the net: a soft brush of air falling in pitch, with a flutter.
PcmData Swish() {
  double seconds = 0.45;
  Signal noise = WhiteNoise(seconds, 101);
  Signal s(noise.size());
  Biquad bp;
  for (size_t i = 0; i < noise.size(); ++i) {
    double x = static_cast<double>(i) / noise.size();
    if (i % 64 == 0) bp.SetBandpass(4200 - 2600 * x, 1.1);
    double flutter = 0.75 + 0.25 * std::sin(2 * kPi * 38 * x * seconds);
    float env = static_cast<float>(std::min(1.0, x * 14) * std::exp(-x * 4.5) * flutter);
    s[i] = bp.Process(noise[i]) * env;
  }
  FadeOut(s, 0.05);
  return FinishMono(std::move(s), 0.6f);
}

// The ball striking the ring: a short metallic clank of inharmonic partials.
PcmData Rim() {
  Signal s(Frames(0.6), 0.0f);
  const double partials[][2] = {{523, 1.0}, {1187, 0.6}, {1872, 0.45}, {2745, 0.3}, {3610, 0.2}};
  for (const auto& [hz, amp] : partials)
    AddPartial(s, 0, hz, static_cast<float>(amp), static_cast<float>(6 + hz / 400), 0.001f, 0.6);
  MixInto(s, NoiseBurst(0.03, 103, Biquad::Bandpass(3000, 1.5), 0.0005f, 150.0f), 0, 0.5f);
  FadeOut(s, 0.08);
  return FinishMono(std::move(s), 0.55f);
}

// The ball bouncing on the court: a rubbery thump with a slap in the mids.
PcmData Bounce() {
  Signal s = Glide(190, 95, 0.18, 22.0f, 0.001f);
  MixInto(s, Glide(620, 340, 0.1, 32.0f, 0.0008f), 0, 0.8f);
  MixInto(s, NoiseBurst(0.06, 107, Biquad::Bandpass(1400, 1.3), 0.0006f, 70.0f), 0, 1.0f);
  s.resize(Frames(0.25), 0.0f);
  FadeOut(s, 0.05);
  return FinishMono(std::move(s), 0.65f);
}

// A small crowd cheering: many voices (vowel-like bands of noise swelling and fading) and a
// few rising "yay" glides.
PcmData Cheer() {
  double seconds = 1.6;
  Stereo out(seconds);
  Rng rng(109);
  for (int v = 0; v < 14; ++v) {
    double at = rng.Unit() * 0.25;
    double formant = 600 + rng.Unit() * 1600;
    Signal voice = NoiseBurst(1.1, 110 + v, Biquad::Bandpass(formant, 4.0), 0.12f, 2.2f);
    out.Mix(voice, at, 0.5f, rng.Signed() * 0.8f);
  }
  for (int y = 0; y < 5; ++y) {
    double f = 330 + rng.Unit() * 220;
    Signal yay = Glide(f, f * 1.5, 0.35, 4.0f, 0.04f);
    Biquad::Lowpass(2500).Run(yay);
    out.Mix(yay, 0.05 + rng.Unit() * 0.3, 0.25f, rng.Signed() * 0.6f);
  }
  out.Reverb(0.25f, 0.5f, 0.4f);
  return FinishStereo(out, seconds, 0.4);
}

// A frisbee spinning through the air: a hum that beats with the spin over breathy noise,
// swelling as it passes and fading away.
PcmData Whirr() {
  double seconds = 0.9;
  size_t n = Frames(seconds);
  Signal noise = WhiteNoise(seconds, 113);
  Biquad bp = Biquad::Bandpass(900, 2.0);
  Signal s(n);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double x = t / seconds;
    double beat = 0.6 + 0.4 * std::sin(2 * kPi * 14 * t);
    double hum = 0.5 * std::sin(2 * kPi * 310 * t) + 0.3 * std::sin(2 * kPi * 620 * t);
    float env = static_cast<float>(std::pow(std::sin(kPi * x), 1.3));
    s[i] = static_cast<float>((hum * 0.5 + bp.Process(noise[i]) * 1.5) * beat) * env;
  }
  return FinishMono(std::move(s), 0.6f);
}

// A harder car bump than Crash: a short thud, a brighter clang of thin metal and a tinkle of
// glass, so two hits in a row do not sound the same.
PcmData CrashMetal() {
  Signal s = NoiseBurst(0.4, 131, Biquad::Lowpass(3200), 0.001f, 14.0f);
  MixInto(s, Glide(150, 60, 0.25, 14.0f), 0, 0.45f);
  Signal clang;
  const double ratios[] = {1.0, 1.59, 2.14, 2.83, 3.67};
  for (int i = 0; i < 5; ++i)
    AddPartial(clang, 0, 610 * ratios[i], 0.28f / (1 + i * 0.4f), 11.0f + i * 4, 0.001f, 0.7);
  MixInto(s, clang, 0.003, 0.9f);
  Rng rng(137);
  for (int i = 0; i < 6; ++i)
    MixInto(s,
            NoiseBurst(0.02, rng.Next(), Biquad::Bandpass(4500 + rng.Unit() * 2500, 4.0), 0.0003f,
                       220.0f),
            0.05 + rng.Unit() * 0.35, 0.25f);
  s.resize(Frames(0.9), 0.0f);
  FadeOut(s, 0.2);
  return FinishMono(std::move(s));
}

// A car breaking apart: a crunch of metal, a short boom and a shower of glass.
PcmData CarBreak() {
  Signal s = NoiseBurst(0.9, 141, Biquad::Lowpass(1800), 0.002f, 5.0f);
  MixInto(s, Glide(110, 40, 0.6, 5.0f, 0.004f), 0, 0.6f);
  MixInto(s, Glide(340, 120, 0.3, 9.0f), 0, 0.5f);
  Signal crunch;
  const double ratios[] = {1.0, 1.33, 1.87, 2.41};
  for (int i = 0; i < 4; ++i)
    AddPartial(crunch, 0, 280 * ratios[i], 0.25f, 7.0f + i * 2, 0.002f, 0.9);
  MixInto(s, crunch, 0.01, 0.7f);
  Rng rng(149);
  for (int i = 0; i < 22; ++i)
    MixInto(s,
            NoiseBurst(0.03, rng.Next(), Biquad::Bandpass(3500 + rng.Unit() * 4500, 5.0), 0.0003f,
                       160.0f),
            0.06 + rng.Unit() * 0.9, 0.3f * static_cast<float>(std::exp(-i * 0.06)));
  s.resize(Frames(1.7), 0.0f);
  FadeOut(s, 0.35);
  return FinishMono(std::move(s));
}

// Something soft landing in a wooden crate: a low knock with the box's hollow ring.
PcmData Thunk() {
  Signal s = Glide(240, 130, 0.16, 30.0f, 0.001f);
  Signal box;
  AddPartial(box, 0, 520, 0.35f, 28.0f, 0.001f, 0.25);
  AddPartial(box, 0, 930, 0.2f, 40.0f, 0.001f, 0.2);
  MixInto(s, box, 0.002, 0.8f);
  MixInto(s, NoiseBurst(0.08, 151, Biquad::Bandpass(1200, 1.5), 0.0005f, 60.0f), 0, 0.5f);
  s.resize(Frames(0.3), 0.0f);
  FadeOut(s, 0.08);
  return FinishMono(std::move(s));
}

}  // namespace pt::sounds
