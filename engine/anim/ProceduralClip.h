#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace pt {

// One moving axis of a bone, as a function of u, the progress through the clip (0..1), and
// x = cycles * u + phase:
//   sine: offset + amplitude * sin(2π x)          (legs, tails, breathing)
//   ramp: offset + amplitude * frac(x)            (turning wheels, spinning rides; a ramp that
//         ends on a whole cycle holds amplitude there, so a one-shot ends turned)
//   ease: offset + amplitude * smoothstep(x in 0..1), then held (lying down, falling over)
// Positions are in units of the bone's parent space, rotations in degrees about the bone's own
// axes, added to the bone's rest pose.
struct ClipChannel {
  enum Kind : uint8_t { Position, Rotation };
  enum Shape : uint8_t { Sine, Ramp, Ease };
  Kind kind = Rotation;
  Shape shape = Sine;
  uint8_t axis = 0;  // 0 x, 1 y, 2 z
  float amplitude = 0;
  float cycles = 1;
  float phase = 0;  // in cycles (0.25 is a quarter turn of the wave)
  float offset = 0;

  float Value(float u) const;
};

struct ClipBone {
  std::string name;  // a descendant of the animated object by name; "." is the object itself
  std::vector<ClipChannel> channels;
};

// A pose generator standing in for an artist's clip: per named child transform, oscillations
// and offsets over the clip's length. Root motion is a steady turn and drift per second.
struct ProceduralClip {
  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<ClipBone> bones;
  Vec3 rootRotation{0};  // degrees per second about the object's own axes
  Vec3 rootPosition{0};  // units per second in the object's own space

  // Progress (0..1) at a normalized time: looping clips wrap, others hold their last pose.
  float Progress(float normalizedTime) const;

  // Reads a clip; false with `error` set (naming the bone and field) when the data is bad.
  static bool Parse(const nlohmann::json& j, const std::string& name, ProceduralClip& out,
                    std::string& error);
};

// A named collection of clips, read from an animator file or a clip set file.
struct ClipSet {
  std::string file;
  std::unordered_map<std::string, std::shared_ptr<const ProceduralClip>> clips;

  const ProceduralClip* Find(const std::string& name) const;
  // Parses {"clip name": {...}, ...}; bad clips are reported in `errors` and left out.
  static void ParseInto(const nlohmann::json& clips, const std::string& file, ClipSet& out,
                        std::vector<std::string>& errors);
};

}  // namespace pt
