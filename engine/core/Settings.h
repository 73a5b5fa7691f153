#pragma once
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pt {

struct BuildScene {
  std::string name;
  std::string path;  // relative to assets/, e.g. "scenes/Town.json"
};

// assets/settings.json: product name and identifier, layer names, tags, the build scene list
// and the build's outside settings. Modules read their own sections from Raw().
class Settings {
 public:
  // False (with `error`) when the file cannot be read or parsed; defaults stay in place.
  bool Load(const std::string& file, std::string& error);
  void LoadFromJson(const nlohmann::json& j);

  const std::string& ProductName() const { return productName_; }
  const std::string& ApplicationIdentifier() const { return identifier_; }
  void SetProductName(const std::string& n) { productName_ = n; }
  void SetApplicationIdentifier(const std::string& id) { identifier_ = id; }

  // Layer index by name, -1 when unknown; name by index, "" when unnamed.
  int LayerIndex(const std::string& name) const;
  const std::string& LayerName(int index) const;
  // Bit set of the named layers; unknown names are logged and ignored.
  uint32_t LayerMask(const std::vector<std::string>& names) const;
  bool HasTag(const std::string& tag) const;
  const std::vector<std::string>& Tags() const { return tags_; }

  const std::vector<BuildScene>& Scenes() const { return scenes_; }
  int SceneIndex(const std::string& name) const;

  const nlohmann::json& Raw() const { return raw_; }

 private:
  std::string productName_ = "Pawtown";
  std::string identifier_ = "com.pawtown.game";
  std::array<std::string, 32> layers_{};
  std::vector<std::string> tags_;
  std::vector<BuildScene> scenes_;
  nlohmann::json raw_ = nlohmann::json::object();
};

}  // namespace pt
