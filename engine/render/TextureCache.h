#pragma once
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace pt {

// Textures loaded from the assets folder, kept by resource path so every material naming the
// same picture shares it. Missing pictures are reported once.
class TextureCache : public Service {
 public:
  explicit TextureCache(Engine& engine) : engine_(engine) {}
  TextureRef Get(const std::string& resourcePath);
  void Clear() {
    std::lock_guard lock(mutex_);
    textures_.clear();
  }

 private:
  Engine& engine_;
  std::mutex mutex_;  // scene data may be read on the background loading thread
  std::unordered_map<std::string, TextureRef> textures_;
};

}  // namespace pt
