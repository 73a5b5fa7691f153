#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pt {

// Stable 32-bit hash of a state name, full path or tag (FNV-1a). The empty text hashes to 0,
// so an untagged state has tag hash 0.
int32_t AnimatorStringToHash(std::string_view text);

// A snapshot of one playing state of an animator layer. A default-constructed info (all hashes
// 0, no names) stands for "no state", such as the next state outside a transition.
struct AnimatorStateInfo {
  int32_t shortNameHash = 0;
  int32_t fullPathHash = 0;
  int32_t tagHash = 0;
  std::string name;      // "Walk"
  std::string fullPath;  // "Base Layer.Locomotion.Walk"
  std::string tag;
  // Whole part: completed loops; fraction: progress through the clip. Grows past 1 for
  // states that do not loop, too.
  float normalizedTime = 0;
  float length = 0;  // seconds of one pass at the state's own speed
  float speed = 1;   // the state's speed times its speed parameter
  bool loop = false;

  bool Valid() const { return fullPathHash != 0; }
  // True for the state's short name or its full path (with or without the layer name).
  bool IsName(std::string_view n) const;
  bool IsTag(std::string_view t) const { return AnimatorStringToHash(t) == tagHash; }
};

}  // namespace pt
