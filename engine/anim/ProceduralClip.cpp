/*
 * Turns clip JSON into ProceduralClip objects and evaluates them. ParseInto hands each named entry
 * to Parse, which walks bones, parts and axes down to ReadChannel; reading a clip stops at its
 * first bad value, and the message gains the bone, clip and file names on the way up. For
 * playback, Progress maps normalized time to 0..1 and a channel's Value turns that into an offset.
 */
#include "engine/anim/ProceduralClip.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonCheck.h"

namespace pt {
namespace {

constexpr float kTwoPi = 6.2831853071795864f;

int AxisIndex(const std::string& key) {
  if (key == "x") return 0;
  if (key == "y") return 1;
  if (key == "z") return 2;
  return -1;
}

bool ReadNumber(const nlohmann::json& j, const char* key, float& out, std::string& error) {
  auto it = j.find(key);
  // A missing key counts as success and leaves the default in `out`.
  if (it == j.end()) return true;
  if (!FitsFloat(*it)) {
    error = std::string("\"") + key + "\" must be a number";
    return false;
  }
  out = it->get<float>();
  return true;
}

// A channel is a number (a fixed offset), [amplitude, cycles, phase, offset] or an object
// with those keys.
bool ReadChannel(const nlohmann::json& j, ClipChannel& c, std::string& error) {
  if (FitsFloat(j)) {
    // Zero amplitude makes Value return the offset alone, whatever the shape.
    c.amplitude = 0;
    c.offset = j.get<float>();
    return true;
  }
  if (j.is_array()) {
    if (j.empty() || j.size() > 4) {
      error = "expected [amplitude, cycles, phase, offset]";
      return false;
    }
    float* slots[4] = {&c.amplitude, &c.cycles, &c.phase, &c.offset};
    // Shorter arrays leave the remaining defaults: [10, 2] gives amplitude 10, cycles 2, phase 0
    // and offset 0. The shape stays sine, since only the object form can set it.
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FitsFloat(j[i])) {
        error = "expected numbers in [amplitude, cycles, phase, offset]";
        return false;
      }
      *slots[i] = j[i].get<float>();
    }
    return true;
  }
  if (j.is_object()) {
    // Keys are checked first, because ReadNumber looks up known names and would pass over a
    // misspelt one.
    for (auto& [key, value] : j.items()) {
      if (key == "shape") {
        if (value == "sine")
          c.shape = ClipChannel::Sine;
        else if (value == "ramp")
          c.shape = ClipChannel::Ramp;
        else if (value == "ease")
          c.shape = ClipChannel::Ease;
        else {
          error = "\"shape\" must be \"sine\", \"ramp\" or \"ease\"";
          return false;
        }
      } else if (key != "amplitude" && key != "cycles" && key != "phase" && key != "offset") {
        error = "unknown key \"" + key + "\"";
        return false;
      }
    }
    return ReadNumber(j, "amplitude", c.amplitude, error) &&
           ReadNumber(j, "cycles", c.cycles, error) && ReadNumber(j, "phase", c.phase, error) &&
           ReadNumber(j, "offset", c.offset, error);
  }
  error = "expected a number, an array or an object";
  return false;
}

bool ReadVec3(const nlohmann::json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!FitsFloat(j[i])) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

float ClipChannel::Value(float u) const {
  // Each shape is scaled by the amplitude, so at 0 the offset is the whole result and the sine is
  // saved.
  if (amplitude == 0) return offset;
  const float x = cycles * u + phase;
  switch (shape) {
    case Ramp: {
      const float f = x - std::floor(x);
      // With cycles 1 and phase 0, u = 1 gives x = 1 and a fraction of 0, which would snap the
      // bone back to its start; it counts as 1 instead. At x = 0 the ramp still starts from 0.
      return offset + amplitude * (f == 0 && x > 0 ? 1.0f : f);
    }
    case Ease: {
      const float t = x < 0 ? 0.0f : (x > 1 ? 1.0f : x);
      // With amplitude 90 and offset 0, x = 0.25 gives 90 * 0.0625 * 2.5, about 14.06.
      return offset + amplitude * t * t * (3 - 2 * t);
    }
    case Sine:
      break;
  }
  return offset + amplitude * std::sin(kTwoPi * x);
}

float ProceduralClip::Progress(float normalizedTime) const {
  // Subtracting the floor wraps negative times too: 2.25 gives 0.25 and -0.25 gives 0.75.
  if (loop) return normalizedTime - std::floor(normalizedTime);
  return normalizedTime < 0 ? 0.0f : (normalizedTime > 1 ? 1.0f : normalizedTime);
}

bool ProceduralClip::Parse(const nlohmann::json& j, const std::string& name, ProceduralClip& out,
                           std::string& error) {
  // A fresh clip keeps nothing of an earlier read. On failure `out` may be half filled, so use it
  // only after a true result.
  out = ProceduralClip{};
  out.name = name;
  if (!j.is_object()) {
    error = "a clip must be an object";
    return false;
  }
  for (auto& [key, value] : j.items()) {
    if (key == "length") {
      if (!FitsFloat(value) || value.get<float>() <= 0) {
        error = "\"length\" must be a number above 0";
        return false;
      }
      out.length = value.get<float>();
    } else if (key == "loop") {
      if (!value.is_boolean()) {
        error = "\"loop\" must be true or false";
        return false;
      }
      out.loop = value.get<bool>();
    } else if (key == "rootRotation" || key == "rootPosition") {
      if (!ReadVec3(value, key == "rootRotation" ? out.rootRotation : out.rootPosition)) {
        error = "\"" + key + "\" must be an array of 3 numbers";
        return false;
      }
    } else if (key == "bones") {
      if (!value.is_object()) {
        error = "\"bones\" must be an object of bone names";
        return false;
      }
      // The default JSON object iterates in key order, so bones are stored sorted by name, not in
      // file order. Sample pairs slots with bones by this index.
      for (auto& [boneName, boneData] : value.items()) {
        ClipBone bone;
        bone.name = boneName;
        if (!boneData.is_object()) {
          error = "bone \"" + boneName + "\" must be an object";
          return false;
        }
        for (auto& [part, axes] : boneData.items()) {
          ClipChannel::Kind kind;
          if (part == "rotation")
            kind = ClipChannel::Rotation;
          else if (part == "position")
            kind = ClipChannel::Position;
          else {
            error = "bone \"" + boneName + "\": unknown key \"" + part +
                    "\" (expected \"rotation\" or \"position\")";
            return false;
          }
          if (!axes.is_object()) {
            error = "bone \"" + boneName + "\": \"" + part + "\" must be an object of axes";
            return false;
          }
          for (auto& [axisName, channelData] : axes.items()) {
            const int axis = AxisIndex(axisName);
            if (axis < 0) {
              error = "bone \"" + boneName + "\": unknown axis \"" + axisName + "\"";
              return false;
            }
            // A bone gets at most six channels, one for each axis of its two parts, as object keys
            // are unique.
            ClipChannel c;
            c.kind = kind;
            c.axis = static_cast<uint8_t>(axis);
            std::string channelError;
            if (!ReadChannel(channelData, c, channelError)) {
              error = "bone \"" + boneName + "\", " + part + " " + axisName + ": " + channelError;
              return false;
            }
            bone.channels.push_back(c);
          }
        }
        out.bones.push_back(std::move(bone));
      }
    } else {
      error = "unknown key \"" + key + "\"";
      return false;
    }
  }
  return true;
}

const ProceduralClip* ClipSet::Find(const std::string& name) const {
  // The pointer is borrowed: it lasts while the set or another holder keeps the clip.
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second.get();
}

void ClipSet::ParseInto(const nlohmann::json& clips, const std::string& file, ClipSet& out,
                        std::vector<std::string>& errors) {
  if (!clips.is_object()) {
    errors.push_back(file + ": \"clips\" must be an object of clip names");
    return;
  }
  for (auto& [name, data] : clips.items()) {
    auto clip = std::make_shared<ProceduralClip>();
    std::string error;
    if (!ProceduralClip::Parse(data, name, *clip, error)) {
      errors.push_back(file + ": clip \"" + name + "\": " + error);
      continue;
    }
    // A clip already stored under this name is replaced, which ends an earlier Find pointer unless
    // someone else shares that clip.
    out.clips[name] = std::move(clip);
  }
}

}  // namespace pt
