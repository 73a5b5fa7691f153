/*
 * Makes shared Texture objects from resource paths or raw pixels. A path goes from Texture::Load
 * to TextureCache::Get, which finds the file, decodes it, wraps it with FromPicture and remembers
 * the result; texture fields read from JSON take the same route. FromPixels goes straight to
 * FromPicture and never enters the cache.
 */
#include "engine/render/Texture.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/image/ImageCodec.h"
#include "engine/render/TextureCache.h"

namespace pt {

TextureRef Texture::Load(Engine& engine, const std::string& resourcePath) {
  return engine.GetService<TextureCache>().Get(resourcePath);
}

std::string Texture::FindFile(Engine& engine, const std::string& resourcePath) {
  if (!Resources::IsSafeRelativePath(resourcePath)) return "";
  std::string base = engine.GetResources().AssetsPath() + "/textures/" + resourcePath;
  // The empty extension is tried first, so a path that already names its extension matches as it
  // stands.
  for (const char* ext : {"", ".png", ".jpg", ".jpeg"})
    if (std::filesystem::is_regular_file(base + ext)) return base + ext;
  return "";
}

TextureRef Texture::FromPicture(Picture picture) {
  // Widening to size_t before multiplying keeps a large picture's byte count from overflowing int.
  // A 2x2 picture must hold 16 bytes.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    Log::Error("Texture: picture of " + std::to_string(picture.width) + "x" +
               std::to_string(picture.height) + " holds " + std::to_string(picture.rgba.size()) +
               " bytes; not made");
    return nullptr;
  }
  // An id of 0 means none was given yet; a picture that brings its own keeps it.
  if (picture.id == 0) picture.id = Picture::NextId();
  auto t = std::make_shared<Texture>();
  t->picture = std::make_shared<const Picture>(std::move(picture));
  return t;
}

TextureRef Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgba = std::move(rgba);
  p.version = 1;
  return FromPicture(std::move(p));
}

TextureRef TextureCache::Get(const std::string& resourcePath) {
  // Held through the decoding too, so two threads asking for one path cannot load it twice;
  // requests for other paths wait meanwhile.
  std::lock_guard lock(mutex_);
  auto found = textures_.find(resourcePath);
  if (found != textures_.end()) return found->second;
  TextureRef result;
  if (!Resources::IsSafeRelativePath(resourcePath)) {
    Log::Error("Texture: resource path '" + resourcePath + "' leaves the assets folder");
  } else {
    std::string base = engine_.GetResources().AssetsPath() + "/textures/" + resourcePath;
    std::string file = Texture::FindFile(engine_, resourcePath);
    if (file.empty()) {
      Log::Error("Texture: no picture for resource path '" + resourcePath + "' (looked for " +
                 base + ".png and .jpg)");
    } else {
      Picture picture;
      std::string error;
      if (!image::Load(file, picture, error)) {
        Log::Error("Texture: " + error);
      } else {
        result = Texture::FromPicture(std::move(picture));
        if (result) result->path = resourcePath;
      }
    }
  }
  // Failures are stored as null as well, so later requests neither search the disk nor log again
  // until Clear.
  textures_[resourcePath] = result;
  return result;
}

bool FieldTraits<TextureRef>::Read(const Json& j, TextureRef& out, LoadContext&, std::string& err) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    err = "expected a texture resource path";
    return false;
  }
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) {
    err = "no engine to load textures with";
    return false;
  }
  // A missing picture leaves out null but still counts as a successful read.
  out = Texture::Load(*engine, j.get<std::string>());
  return true;
}

}  // namespace pt
