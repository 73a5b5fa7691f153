#include "engine/ui/Sprite.h"

namespace pt {

std::shared_ptr<const Sprite> Sprite::FromPath(const std::string& path) {
  auto s = std::make_shared<Sprite>();
  s->path = path;
  return s;
}

std::shared_ptr<const Sprite> Sprite::FromPicture(PictureRef picture, Vec4 border,
                                                  float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->picture = std::move(picture);
  s->border = border;
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

std::shared_ptr<const Sprite> Sprite::FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                                 Vec4 border) {
  auto p = std::make_shared<Picture>();
  p->width = width;
  p->height = height;
  p->rgba = std::move(rgba);
  p->rgba.resize(static_cast<size_t>(width) * height * 4, 0);
  p->id = Picture::NextId();
  p->version = 1;
  return FromPicture(std::move(p), border);
}

}  // namespace pt
