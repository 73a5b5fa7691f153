#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

namespace pt {

// A picture for image widgets: a picture file under the assets folder by its path, or pixels
// held in memory (pictures made or downloaded at run time).
struct Sprite {
  std::string path;    // assets-relative path ("ui/coin.png"), empty for pixels in memory
  int width = 0;       // pixels; 0 while unknown
  int height = 0;
  Vec4 border{0};      // left, bottom, right, top: the corners kept unstretched when sliced
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  std::shared_ptr<const std::vector<uint8_t>> rgba;  // width * height * 4 bytes, rows top first
  uint64_t id = NextId();  // stable key for texture caches

  static std::shared_ptr<const Sprite> FromPath(const std::string& path);
  static std::shared_ptr<const Sprite> FromPixels(int width, int height,
                                                  std::vector<uint8_t> rgba,
                                                  float pixelsPerUnit = 100,
                                                  Vec2 pivot = Vec2(0.5f));

 private:
  static uint64_t NextId();
};

using SpriteRef = std::shared_ptr<const Sprite>;

// Data form: the picture's path as text, or null.
template <>
struct FieldTraits<SpriteRef> {
  static bool Read(const Json& j, SpriteRef& out, LoadContext&, std::string& err) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string()) {
      err = "expected a picture path";
      return false;
    }
    out = Sprite::FromPath(j.get<std::string>());
    return true;
  }
  static Json Write(const SpriteRef& s, DumpContext&) {
    if (!s) return nullptr;
    return s->path.empty() ? Json("<pixels>") : Json(s->path);
  }
};

}  // namespace pt
