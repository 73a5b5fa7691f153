#include "engine/ui/Sprite.h"

#include <atomic>

namespace pt {

uint64_t Sprite::NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

std::shared_ptr<const Sprite> Sprite::FromPath(const std::string& path) {
  auto s = std::make_shared<Sprite>();
  s->path = path;
  return s;
}

std::shared_ptr<const Sprite> Sprite::FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                                 float pixelsPerUnit, Vec2 pivot) {
  auto s = std::make_shared<Sprite>();
  s->width = width;
  s->height = height;
  s->pixelsPerUnit = pixelsPerUnit;
  s->pivot = pivot;
  s->rgba = std::make_shared<const std::vector<uint8_t>>(std::move(rgba));
  return s;
}

}  // namespace pt
