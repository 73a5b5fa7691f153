#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/image/Picture.h"

namespace pt {

class Engine;

// A picture that materials show. Textures from the assets folder are shared by resource path
// ("PuzzleTexture/1" is textures/PuzzleTexture/1.png or .jpg); textures made from pixels are
// the caller's own.
struct Texture {
  std::string path;  // resource path, empty for pixels made at run time
  PictureRef picture;
  bool repeat = true;  // wrap mode: repeat, else clamp to the edge
  bool smooth = true;  // bilinear filtering, else nearest

  int Width() const { return picture ? picture->width : 0; }
  int Height() const { return picture ? picture->height : 0; }

  // Null (and an error line naming the path) when there is no such picture.
  static std::shared_ptr<Texture> Load(Engine& engine, const std::string& resourcePath);
  // The picture file a resource path names, or "" when there is none (or the path would leave
  // the assets folder); nothing is logged, so callers can fall back quietly.
  static std::string FindFile(Engine& engine, const std::string& resourcePath);
  // `rgba` rows top first, width * height * 4 bytes; null when the sizes do not match.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
  static std::shared_ptr<Texture> FromPicture(Picture picture);
};
using TextureRef = std::shared_ptr<Texture>;

// Data form: the texture's resource path, or null.
template <>
struct FieldTraits<TextureRef> {
  static bool Read(const Json& j, TextureRef& out, LoadContext& ctx, std::string& err);
  static Json Write(const TextureRef& t, DumpContext&) {
    if (!t) return nullptr;
    return t->path.empty() ? Json("<pixels>") : Json(t->path);
  }
};

}  // namespace pt
