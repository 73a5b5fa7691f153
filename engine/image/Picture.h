#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace pt {

// Pixels held in memory that 2D drawing, fonts and materials can show: RGBA, rows top first.
// `id` is a stable key for texture caches; `version` changes whenever the pixels change.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint64_t id = 0;
  uint64_t version = 0;

  // A fresh process-wide id for a new picture.
  static uint64_t NextId();
};
using PictureRef = std::shared_ptr<const Picture>;

}  // namespace pt
