#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/image/Picture.h"

namespace pt {

class Resources;

// A picture for image widgets: pixels in memory (made by our tools or downloaded at run time),
// or a picture file under the assets folder by its path, decoded when first drawn.
struct Sprite {
  std::string path;    // assets-relative path ("ui/coin.png"), empty for pixels in memory
  PictureRef picture;  // null until a path sprite is decoded
  Vec4 border{0};      // left, bottom, right, top pixels kept unstretched when sliced
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  int Width() const { return picture ? picture->width : 0; }
  int Height() const { return picture ? picture->height : 0; }

  static std::shared_ptr<const Sprite> FromPath(const std::string& path);
  // Sprites by resource path, found the way textures are: "OutDoor/Player0" is
  // sprites/OutDoor/Player0.png (or .jpg, .jpeg, or the path as given with its extension).
  // The file of a resource path, "" when there is none (or the path leaves the assets folder).
  static std::string FileFor(const Resources& resources, const std::string& resourcePath);
  static bool Exists(const Resources& resources, const std::string& resourcePath);
  // Null, with an error line naming the path, when there is no such picture.
  static std::shared_ptr<const Sprite> Load(const Resources& resources,
                                            const std::string& resourcePath);
  static std::shared_ptr<const Sprite> FromPicture(PictureRef picture, Vec4 border = Vec4(0),
                                                   float pixelsPerUnit = 100);
  // Wraps RGBA pixels (rows top first) in a new picture.
  static std::shared_ptr<const Sprite> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                                  Vec4 border = Vec4(0));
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
