/*
 * Creates sprites by two routes: from a path alone, leaving the picture null, or around a picture
 * already in memory. Exists and Load both rely on FileFor, so they agree on which file a resource
 * path means. Each factory fills a new object and hands it out as shared and const.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace pt {

std::string Sprite::FileFor(const Resources& resources, const std::string& resourcePath) {
  if (!Resources::IsSafeRelativePath(resourcePath)) return "";
  const std::string base = "sprites/" + resourcePath;
  for (const char* ext : {"", ".png", ".jpg", ".jpeg"}) {
    const std::string file = base + ext;
    // The empty suffix stands for the path as given and is tried only when it has an extension:
    // "a/coin" goes straight to "sprites/a/coin.png".
    if (*ext == '\0' && !std::filesystem::path(base).has_extension()) continue;
    if (resources.Exists(file)) return file;
  }
  return "";
}

bool Sprite::Exists(const Resources& resources, const std::string& resourcePath) {
  return !FileFor(resources, resourcePath).empty();
}

std::shared_ptr<const Sprite> Sprite::Load(const Resources& resources,
                                           const std::string& resourcePath) {
  std::string file = FileFor(resources, resourcePath);
  if (file.empty()) {
    Log::Error("Sprite: no picture for resource path '" + resourcePath + "' (looked for sprites/" +
               resourcePath + ".png and .jpg)");
    return nullptr;
  }
  return FromPath(file);
}

// Doesn't look for the file, so a path that names nothing still yields a sprite.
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
  // Makes the buffer exactly four bytes per pixel, 16 for a 2x2 picture: short input is padded
  // with zeros and long input cut. Casting first does the multiplication in size_t rather than
  // int.
  p->rgba.resize(static_cast<size_t>(width) * height * 4, 0);
  p->id = Picture::NextId();
  p->version = 1;
  return FromPicture(std::move(p), border);
}

}  // namespace pt
