/*
 * Hands out picture ids atomically from 1, leaving 0 for unset.
 */
#include "engine/image/Picture.h"

#include <atomic>

namespace pt {

uint64_t Picture::NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace pt
