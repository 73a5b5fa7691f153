/*
 * Hashes text and matches names against a state snapshot. IsName tries the two stored hashes first
 * and compares text only for a path given without its layer.
 */
#include "engine/anim/AnimatorStateInfo.h"

namespace pt {

int32_t AnimatorStringToHash(std::string_view text) {
  if (text.empty()) return 0;
  uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    // Unsigned bytes keep non-ASCII characters from being sign-extended into the hash.
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

bool AnimatorStateInfo::IsName(std::string_view n) const {
  if (n.empty() || !Valid()) return false;
  const int32_t h = AnimatorStringToHash(n);
  if (h == shortNameHash || h == fullPathHash) return true;
  // "Locomotion.Walk" without the layer name
  const size_t dot = fullPath.find('.');
  return dot != std::string::npos && std::string_view(fullPath).substr(dot + 1) == n;
}

}  // namespace pt
