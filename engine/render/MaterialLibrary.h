#pragma once
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace pt {

// Material files under assets/materials, loaded once and shared by every renderer naming them.
class MaterialLibrary : public Service {
 public:
  explicit MaterialLibrary(Engine& engine) : engine_(engine) {}
  // Null with `error` when the file is missing or wrong.
  MaterialRef Get(const std::string& path, std::string& error);
  // Live materials by key, so a copied object shares its original's material (as written by
  // the field writer); null once that material is gone.
  uint64_t KeyOf(const MaterialRef& material);
  MaterialRef FindLive(uint64_t key);

 private:
  Engine& engine_;
  std::mutex mutex_;
  std::unordered_map<std::string, MaterialRef> materials_;
  std::unordered_map<uint64_t, std::weak_ptr<Material>> live_;
  uint64_t nextKey_ = 1;
};

}  // namespace pt
