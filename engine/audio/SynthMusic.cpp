// The music loops. Each is written as chords per bar in a major key; the parts (bass,
// pad, arpeggio, melody, light percussion) are generated from the chords with a seeded random
// source, so every note is in the key, strong beats land on chord tones and phrases close on
// the chord's root.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synth.h"

namespace pt::sounds {
namespace {

using namespace synth;

struct Chord {
  int root;                // semitones above the key's tonic
  std::vector<int> shape;  // intervals above the root
};

const Chord kI{0, {0, 4, 7}}, kii{2, {0, 3, 7}}, kiii{4, {0, 3, 7}}, kIV{5, {0, 4, 7}},
    kV{7, {0, 4, 7}}, kvi{9, {0, 3, 7}}, kImaj7{0, {0, 4, 7, 11}}, kii7{2, {0, 3, 7, 10}},
    kiii7{4, {0, 3, 7, 10}}, kIVmaj7{5, {0, 4, 7, 11}}, kVsus{7, {0, 5, 7}}, kV7{7, {0, 4, 7, 10}},
    kvi7{9, {0, 3, 7, 10}};

constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

struct Note {
  double time, length;
  int midi;
  float velocity;
};

struct Song {
  int key;  // MIDI note of the tonic
  double bpm;
  std::vector<Chord> bars;

  double Beat() const { return 60.0 / bpm; }
  double Bar() const { return Beat() * 4; }
  double Length() const { return Bar() * static_cast<double>(bars.size()); }
};

bool InChord(int midi, const Song& song, const Chord& c) {
  int pc = ((midi - song.key - c.root) % 12 + 12) % 12;
  return std::find(c.shape.begin(), c.shape.end(), pc) != c.shape.end();
}

std::vector<int> ChordNotes(const Song& song, const Chord& c, int lo, int hi) {
  std::vector<int> out;
  for (int m = lo; m <= hi; ++m)
    if (InChord(m, song, c)) out.push_back(m);
  return out;
}

std::vector<int> ScaleNotes(const Song& song, int lo, int hi) {
  std::vector<int> out;
  for (int m = lo; m <= hi; ++m) {
    int pc = ((m - song.key) % 12 + 12) % 12;
    if (std::find(std::begin(kMajor), std::end(kMajor), pc) != std::end(kMajor)) out.push_back(m);
  }
  return out;
}

int Nearest(const std::vector<int>& notes, double target) {
  int best = notes.front();
  for (int n : notes)
    if (std::abs(n - target) < std::abs(best - target)) best = n;
  return best;
}

// The chord root at or just below `ceiling`.
int RootBelow(const Song& song, const Chord& c, int ceiling) {
  int m = song.key + c.root;
  while (m > ceiling) m -= 12;
  while (m + 12 <= ceiling) m += 12;
  return m;
}

// Rhythms of one bar as (onset, length) in eighth notes.
using Rhythm = std::vector<std::pair<int, int>>;

// A melody in phrases of four bars: bars 1-3 take rhythms from `rhythms` (the first bar's
// rhythm comes back in bar 3, so phrases are recognisable), bar 4 is the cadence rhythm and
// ends on a chord root.
std::vector<Note> Melody(const Song& song, uint32_t seed, int lo, int hi,
                         const std::vector<Rhythm>& rhythms, const Rhythm& cadence, int firstBar,
                         int barCount) {
  Rng rng(seed);
  std::vector<int> scale = ScaleNotes(song, lo, hi);
  double eighth = song.Beat() / 2;
  double mid = (lo + hi) / 2.0;
  int current = Nearest(scale, mid);
  std::vector<Note> out;
  int motifA = 0, motifB = 0;
  for (int bar = firstBar; bar < firstBar + barCount; ++bar) {
    int inPhrase = (bar - firstBar) % 4;
    if (inPhrase == 0) {
      motifA = rng.Range(0, static_cast<int>(rhythms.size()) - 1);
      motifB = rng.Range(0, static_cast<int>(rhythms.size()) - 1);
    }
    const Rhythm& rhythm = inPhrase == 3 ? cadence : rhythms[inPhrase == 1 ? motifB : motifA];
    const Chord& chord = song.bars[bar];
    std::vector<int> tones = ChordNotes(song, chord, lo, hi);
    for (size_t i = 0; i < rhythm.size(); ++i) {
      auto [onset, length] = rhythm[i];
      bool strong = onset % 4 == 0;
      bool last = inPhrase == 3 && i + 1 == rhythm.size();
      // A step or two, drifting back towards the middle of the range.
      double pull = (mid - current) * 0.15;
      int step = rng.Range(-2, 2);
      double target = current + step * 1.8 + pull;
      int pitch;
      if (last) {
        std::vector<int> roots;
        for (int t : tones)
          if (((t - song.key - chord.root) % 12 + 12) % 12 == 0) roots.push_back(t);
        pitch = Nearest(roots.empty() ? tones : roots, current);
      } else if (strong) {
        pitch = Nearest(tones, target);
      } else {
        pitch = Nearest(scale, target);
        if (pitch == current && rng.Unit() < 0.6f)
          pitch = Nearest(scale, current + (step >= 0 ? 2 : -2));
      }
      current = pitch;
      float velocity = (strong ? 0.9f : 0.72f) + rng.Signed() * 0.06f;
      out.push_back({song.Bar() * bar + onset * eighth, length * eighth, pitch, velocity});
    }
  }
  return out;
}

// Broken chords on eighths (or quarters) following `pattern` over the chord's notes.
std::vector<Note> Arpeggio(const Song& song, int lo, int hi, const std::vector<int>& pattern,
                           int stepEighths, float velocity) {
  std::vector<Note> out;
  double eighth = song.Beat() / 2;
  for (size_t bar = 0; bar < song.bars.size(); ++bar) {
    std::vector<int> tones = ChordNotes(song, song.bars[bar], lo, hi);
    int steps = 8 / stepEighths;
    for (int s = 0; s < steps; ++s) {
      int index = pattern[s % pattern.size()] % static_cast<int>(tones.size());
      float accent = s == 0 ? 1.0f : (s % 2 == 0 ? 0.85f : 0.7f);
      out.push_back({song.Bar() * bar + s * stepEighths * eighth, stepEighths * eighth * 1.6,
                     tones[index], velocity * accent});
    }
  }
  return out;
}

std::vector<Note> BassLine(const Song& song, bool walking, float velocity) {
  std::vector<Note> out;
  double beat = song.Beat();
  for (size_t bar = 0; bar < song.bars.size(); ++bar) {
    const Chord& c = song.bars[bar];
    int root = RootBelow(song, c, song.key - 12);
    double t = song.Bar() * bar;
    if (walking) {
      out.push_back({t, beat * 1.8, root, velocity});
      out.push_back({t + beat * 2, beat * 1.3, root + 7 <= song.key - 5 ? root + 7 : root - 5,
                     velocity * 0.8f});
      // A passing scale note leading into the next bar's root.
      const Chord& next = song.bars[(bar + 1) % song.bars.size()];
      int nextRoot = RootBelow(song, next, song.key - 12);
      std::vector<int> scale = ScaleNotes(song, nextRoot - 3, nextRoot + 3);
      int approach = nextRoot;
      for (int n : scale)
        if (n != nextRoot && std::abs(n - nextRoot) <= 2) approach = n;
      out.push_back({t + beat * 3.5, beat * 0.45, approach, velocity * 0.6f});
    } else {
      out.push_back({t, song.Bar() * 0.95, root, velocity});
    }
  }
  return out;
}

std::vector<Note> PadChords(const Song& song, int lo, int hi, float velocity) {
  std::vector<Note> out;
  for (size_t bar = 0; bar < song.bars.size(); ++bar)
    for (int m : ChordNotes(song, song.bars[bar], lo, hi))
      out.push_back({song.Bar() * bar, song.Bar() * 1.02, m, velocity});
  return out;
}

using Instrument = std::function<Signal(const Note&)>;

void Play(Stereo& out, const std::vector<Note>& notes, const Instrument& instrument, float gain,
          float pan, float spread = 0) {
  // Chords and broken chords repeat: render each distinct note once.
  std::map<std::tuple<int, long, long>, Signal> rendered;
  for (const Note& n : notes) {
    auto key = std::make_tuple(n.midi, std::lround(n.length * 1000), std::lround(n.velocity * 100));
    auto it = rendered.find(key);
    if (it == rendered.end()) it = rendered.emplace(key, instrument(n)).first;
    // Higher notes a little to one side, lower to the other, for width.
    float p = pan + spread * std::clamp((n.midi - 66) / 18.0f, -1.0f, 1.0f);
    out.Mix(it->second, n.time, gain, p);
  }
}

void Percussion(Stereo& out, const Song& song, float kick, float shaker, uint32_t seed) {
  Rng rng(seed);
  double eighth = song.Beat() / 2;
  Signal k = SoftKick(1.0f);
  for (size_t bar = 0; bar < song.bars.size(); ++bar) {
    double t = song.Bar() * bar;
    if (kick > 0) {
      out.Mix(k, t, kick, 0);
      out.Mix(k, t + song.Beat() * 2, kick * 0.8f, 0);
    }
    if (shaker > 0)
      for (int e = 1; e < 8; e += 2)
        out.Mix(Shaker(1.0f, rng.Next()), t + e * eighth, shaker * (e == 3 || e == 7 ? 1.0f : 0.7f),
                0.3f);
  }
}

PcmData Finish(Stereo& out, const Song& song, float reverb) {
  out.Reverb(reverb, 0.75f, 0.4f);
  out.WrapLoop(Frames(song.Length()));
  for (std::vector<float>* side : {&out.left, &out.right}) {
    double mean = 0;
    for (float x : *side) mean += x;
    mean /= static_cast<double>(side->size());
    for (float& x : *side) x -= static_cast<float>(mean);
  }
  out.Normalize(SoundLibrary::kMusicPeak);
  return out.ToPcm();
}

Instrument PluckWith(float brightness) {
  return [brightness](const Note& n) {
    return Pluck(MidiToHz(n.midi), n.length, n.velocity, brightness,
                 static_cast<uint32_t>(n.midi * 7919 + 1));
  };
}
Instrument BellInstrument() {
  return [](const Note& n) { return Bell(MidiToHz(n.midi), n.length, n.velocity); };
}
Instrument MalletInstrument() {
  return [](const Note& n) { return Mallet(MidiToHz(n.midi), n.length, n.velocity); };
}
Instrument PadInstrument() {
  return [](const Note& n) { return Pad(MidiToHz(n.midi), n.length, n.velocity); };
}
Instrument BassInstrument() {
  return [](const Note& n) { return Bass(MidiToHz(n.midi), n.length, n.velocity); };
}

}  // namespace

// Bright and bouncy: D major, 116 beats a minute, bell melody over plucked eighths. Four
// eight-bar sections (theme, answer, a bridge on the minor chords, the theme again with a
// plucked double), about a minute before it comes round.
PcmData MenuMusic() {
  Song song{
      62, 116, {kI,  kV, kvi,  kIV, kI,  kV,  kIV,   kV, kvi, kIV, kI,  kV,  kIV, kV, kI,  kI,
                kii, kV, kiii, kvi, kii, kIV, kVsus, kV, kI,  kV,  kvi, kIV, kI,  kV, kIV, kV}};
  Stereo out(song.Length() + 3);
  std::vector<Rhythm> rhythms = {{{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
                                 {{0, 3}, {3, 1}, {4, 4}},
                                 {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
                                 {{0, 2}, {2, 2}, {4, 3}, {7, 1}}};
  Rhythm cadence = {{0, 2}, {2, 2}, {4, 4}};
  auto melodyA = Melody(song, 11, 69, 86, rhythms, cadence, 0, 8);
  auto melodyB = Melody(song, 23, 69, 88, rhythms, cadence, 8, 8);
  auto bridge = Melody(song, 37, 66, 83, rhythms, cadence, 16, 8);
  // Same seed over the same chords: the opening theme, note for note.
  auto reprise = Melody(song, 11, 69, 86, rhythms, cadence, 24, 8);
  Play(out, melodyA, BellInstrument(), 0.5f, 0.1f);
  Play(out, melodyB, BellInstrument(), 0.45f, -0.1f);
  Play(out, melodyB, PluckWith(0.6f), 0.22f, 0.3f);
  Play(out, bridge, MalletInstrument(), 0.5f, 0.05f);
  Play(out, reprise, BellInstrument(), 0.45f, 0.1f);
  Play(out, reprise, PluckWith(0.6f), 0.2f, -0.3f);
  Play(out, Arpeggio(song, 57, 74, {0, 2, 1, 3, 2, 1, 3, 2}, 1, 0.55f), PluckWith(0.45f), 0.32f,
       -0.3f, 0.3f);
  Play(out, BassLine(song, true, 0.8f), BassInstrument(), 0.55f, 0);
  Play(out, PadChords(song, 57, 69, 0.5f), PadInstrument(), 0.12f, 0, 0.4f);
  Percussion(out, song, 0.35f, 0.1f, 5);
  return Finish(out, song, 0.22f);
}

// Relaxed: F major, 90 beats a minute, mallet and plucked melody over soft broken chords.
// Theme, answer and a gentler bridge that turns on the dominant back into the theme; a little
// over a minute before it comes round.
PcmData TownMusic() {
  Song song{65, 90, {kI,  kvi, kIV, kV, kI,   kiii, kIV,   kVsus, kvi,  kIV,     kI,    kV,
                     kIV, kV7, kI,  kI, kii7, kV,   kiii7, kvi,   kii7, kIVmaj7, kVsus, kV7}};
  Stereo out(song.Length() + 3);
  std::vector<Rhythm> rhythms = {{{0, 3}, {3, 1}, {4, 4}},
                                 {{0, 2}, {2, 2}, {4, 2}, {6, 2}},
                                 {{0, 4}, {5, 1}, {6, 2}},
                                 {{1, 1}, {2, 2}, {4, 3}, {7, 1}}};
  Rhythm cadence = {{0, 2}, {2, 6}};
  auto melodyA = Melody(song, 41, 64, 81, rhythms, cadence, 0, 8);
  auto melodyB = Melody(song, 57, 64, 84, rhythms, cadence, 8, 8);
  auto bridge = Melody(song, 83, 62, 79, rhythms, cadence, 16, 8);
  Play(out, melodyA, MalletInstrument(), 0.5f, 0.15f);
  Play(out, melodyB, PluckWith(0.55f), 0.55f, 0.1f);
  Play(out, melodyB, BellInstrument(), 0.18f, -0.25f);
  Play(out, bridge, BellInstrument(), 0.42f, -0.1f);
  Play(out, Arpeggio(song, 53, 72, {0, 2, 1, 2}, 2, 0.5f), PluckWith(0.35f), 0.33f, -0.25f, 0.3f);
  Play(out, BassLine(song, true, 0.75f), BassInstrument(), 0.5f, 0);
  Play(out, PadChords(song, 55, 67, 0.5f), PadInstrument(), 0.16f, 0, 0.4f);
  Percussion(out, song, 0.0f, 0.07f, 9);
  return Finish(out, song, 0.28f);
}

// Calm: C major with seventh chords, 72 beats a minute, pad and slow bell notes, no drums; a
// bell theme of twelve bars and a mallet answer of eight, nearly seventy seconds in all.
PcmData PuzzleMusic() {
  Song song{60, 72, {kImaj7, kvi7, kIVmaj7, kV,    kiii7, kvi7,   kii7, kVsus, kImaj7,  kIVmaj7,
                     kii7,   kV,   kIVmaj7, kiii7, kii7,  kImaj7, kvi7, kii7,  kIVmaj7, kVsus}};
  Stereo out(song.Length() + 4);
  std::vector<Rhythm> rhythms = {{{0, 4}, {4, 4}}, {{0, 6}, {6, 2}}, {{2, 2}, {4, 4}}};
  Rhythm cadence = {{0, 8}};
  auto melody = Melody(song, 73, 67, 84, rhythms, cadence, 0, 12);
  auto second = Melody(song, 89, 64, 81, rhythms, cadence, 12, 8);
  Play(out, melody, BellInstrument(), 0.42f, 0.1f);
  Play(out, second, MalletInstrument(), 0.4f, -0.1f);
  Play(out, PadChords(song, 52, 67, 0.55f), PadInstrument(), 0.3f, 0, 0.5f);
  Play(out, Arpeggio(song, 55, 76, {0, 1, 2, 3}, 2, 0.4f), PluckWith(0.3f), 0.22f, -0.2f, 0.4f);
  Play(out, BassLine(song, false, 0.6f), BassInstrument(), 0.45f, 0);
  return Finish(out, song, 0.35f);
}

// The farm: G major, 104 beats a minute, a plucked country tune with a walking bass and a
// shaker; a verse and a fiddly answer of sixteen bars each (74 s).
PcmData FarmMusic() {
  Song song{67, 104, {kI,  kIV, kI, kV, kI,  kIV, kV, kI,  kIV, kI, kii, kV, kI,  kIV, kV7, kI,
                      kvi, kIV, kI, kV, kii, kV,  kI, kvi, kIV, kI, kii, kV, kIV, kV,  kV7, kI}};
  Stereo out(song.Length() + 3);
  std::vector<Rhythm> rhythms = {{{0, 1}, {1, 1}, {2, 2}, {4, 2}, {6, 2}},
                                 {{0, 2}, {2, 1}, {3, 1}, {4, 4}},
                                 {{0, 3}, {3, 1}, {4, 2}, {6, 1}, {7, 1}}};
  Rhythm cadence = {{0, 2}, {2, 2}, {4, 4}};
  auto melody = Melody(song, 101, 67, 86, rhythms, cadence, 0, 16);
  auto answer = Melody(song, 103, 69, 88, rhythms, cadence, 16, 16);
  Play(out, melody, PluckWith(0.7f), 0.55f, 0.1f);
  Play(out, answer, MalletInstrument(), 0.5f, -0.1f);
  Play(out, Arpeggio(song, 55, 72, {0, 2, 1, 2}, 1, 0.45f), PluckWith(0.4f), 0.3f, -0.3f, 0.3f);
  Play(out, BassLine(song, true, 0.8f), BassInstrument(), 0.55f, 0);
  Percussion(out, song, 0.3f, 0.12f, 13);
  return Finish(out, song, 0.2f);
}

// The beach: A major, 96 beats a minute, bells and mallets over a lazy pad, a soft kick;
// sixteen bars (40 s).
PcmData BeachMusic() {
  Song song{69, 96, {kImaj7,  kIVmaj7, kImaj7,  kIVmaj7, kvi7,    kii7,  kVsus,   kV,
                     kImaj7,  kIVmaj7, kiii7,   kvi7,    kii7,    kV7,   kIVmaj7, kImaj7,
                     kvi7,    kiii7,   kIVmaj7, kImaj7,  kii7,    kVsus, kV7,     kImaj7,
                     kIVmaj7, kiii7,   kvi7,    kii7,    kIVmaj7, kVsus, kV7,     kImaj7}};
  Stereo out(song.Length() + 3);
  std::vector<Rhythm> rhythms = {{{0, 3}, {3, 1}, {4, 4}}, {{1, 2}, {3, 1}, {4, 3}, {7, 1}}};
  Rhythm cadence = {{0, 2}, {2, 6}};
  auto melody = Melody(song, 131, 69, 86, rhythms, cadence, 0, 16);
  auto answer = Melody(song, 137, 66, 83, rhythms, cadence, 16, 16);
  Play(out, melody, BellInstrument(), 0.45f, 0.15f);
  Play(out, melody, MalletInstrument(), 0.2f, -0.15f);
  Play(out, answer, MalletInstrument(), 0.45f, -0.1f);
  Play(out, PadChords(song, 57, 72, 0.5f), PadInstrument(), 0.22f, 0, 0.4f);
  Play(out, BassLine(song, false, 0.7f), BassInstrument(), 0.5f, 0);
  Percussion(out, song, 0.25f, 0.06f, 17);
  return Finish(out, song, 0.3f);
}

// The snowfield: E flat major, 80 beats a minute, a music box of bells over a pad, no drums;
// sixteen bars (48 s).
PcmData SnowMusic() {
  Song song{63, 80, {kI,   kvi, kIV, kV, kI,      kiii,  kIV,  kVsus, kvi,     kIV,    kI,    kV,
                     kii7, kV7, kI,  kI, kIVmaj7, kiii7, kvi7, kii7,  kIVmaj7, kImaj7, kVsus, kV7}};
  Stereo out(song.Length() + 4);
  std::vector<Rhythm> rhythms = {{{0, 2}, {2, 2}, {4, 2}, {6, 2}}, {{0, 4}, {4, 2}, {6, 2}}};
  Rhythm cadence = {{0, 8}};
  auto melody = Melody(song, 151, 70, 89, rhythms, cadence, 0, 16);
  auto bridge = Melody(song, 157, 67, 84, rhythms, cadence, 16, 8);
  Play(out, melody, BellInstrument(), 0.5f, 0.1f);
  Play(out, bridge, MalletInstrument(), 0.45f, -0.1f);
  Play(out, Arpeggio(song, 58, 79, {0, 1, 2, 3}, 1, 0.35f), BellInstrument(), 0.18f, -0.2f, 0.4f);
  Play(out, PadChords(song, 51, 67, 0.55f), PadInstrument(), 0.3f, 0, 0.5f);
  Play(out, BassLine(song, false, 0.55f), BassInstrument(), 0.4f, 0);
  return Finish(out, song, 0.4f);
}

// The meadow: C major, 112 beats a minute, a skipping mallet tune, plucked eighths, a light
// kick and shaker; a tune and a bell answer of sixteen bars each (69 s).
PcmData MeadowMusic() {
  Song song{
      60, 112, {kI,  kV, kvi, kIV, kI,   kV,  kIV, kV, kii, kV, kI,  kvi, kIV, kV, kI,    kI,
                kIV, kI, kii, kV,  kiii, kvi, kii, kV, kIV, kI, kvi, kii, kIV, kV, kVsus, kI}};
  Stereo out(song.Length() + 3);
  std::vector<Rhythm> rhythms = {{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
                                 {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}}};
  Rhythm cadence = {{0, 2}, {2, 2}, {4, 4}};
  auto melody = Melody(song, 171, 72, 88, rhythms, cadence, 0, 16);
  auto answer = Melody(song, 173, 74, 91, rhythms, cadence, 16, 16);
  Play(out, melody, MalletInstrument(), 0.55f, 0.1f);
  Play(out, answer, BellInstrument(), 0.45f, -0.1f);
  Play(out, Arpeggio(song, 60, 76, {0, 2, 1, 3}, 1, 0.45f), PluckWith(0.55f), 0.3f, -0.25f, 0.3f);
  Play(out, BassLine(song, true, 0.75f), BassInstrument(), 0.5f, 0);
  Percussion(out, song, 0.3f, 0.1f, 19);
  return Finish(out, song, 0.22f);
}

// The magic garden: D major sevenths, 66 beats a minute, slow bells and a wide pad that drift
// over a sustained bass; twelve bars (44 s).
PcmData GardenMusic() {
  Song song{62,
            66,
            {kImaj7, kIVmaj7, kiii7, kvi7, kii7, kVsus, kImaj7, kIVmaj7, kvi7, kii7, kVsus, kImaj7,
             kvi7, kii7, kIVmaj7, kiii7, kVsus, kImaj7}};
  Stereo out(song.Length() + 5);
  std::vector<Rhythm> rhythms = {{{0, 6}, {6, 2}}, {{2, 2}, {4, 4}}};
  Rhythm cadence = {{0, 8}};
  auto melody = Melody(song, 191, 69, 90, rhythms, cadence, 0, 12);
  auto answer = Melody(song, 193, 66, 86, rhythms, cadence, 12, 6);
  Play(out, melody, BellInstrument(), 0.45f, 0.2f);
  Play(out, answer, MalletInstrument(), 0.4f, -0.15f);
  Play(out, PadChords(song, 50, 69, 0.6f), PadInstrument(), 0.34f, 0, 0.6f);
  Play(out, Arpeggio(song, 62, 81, {0, 2, 3, 1}, 2, 0.3f), BellInstrument(), 0.16f, -0.3f, 0.5f);
  Play(out, BassLine(song, false, 0.5f), BassInstrument(), 0.4f, 0);
  return Finish(out, song, 0.45f);
}

}  // namespace pt::sounds
