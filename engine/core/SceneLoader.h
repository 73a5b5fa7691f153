#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace pt {

class Engine;
class GameObject;
class Transform;
class Scene;

// Builds scene objects from scene and template data (format: assets/README.md). Unknown types,
// fields and methods are reported with file, object and name; the rest still loads.
class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}

  // Builds every object of a scene file into `scene` and runs their creation hooks.
  bool BuildScene(const nlohmann::json& data, const std::string& file, Scene& scene);
  // Builds a template under `parent`; the root object, or null.
  GameObject* BuildTemplate(const nlohmann::json& data, const std::string& file, Transform* parent,
                            const Vec3* position, const Quat* rotation);
  // Builds objects from data without running creation hooks (the caller awakes them).
  GameObject* BuildObjects(const nlohmann::json& objects, const std::string& file,
                           Transform* parent, std::vector<GameObject*>& built);

 private:
  Engine& engine_;
};

}  // namespace pt
