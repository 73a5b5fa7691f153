#include "engine/core/Settings.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

namespace pt {

bool Settings::Load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read settings file " + file;
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "settings file " + file + " is not a JSON object";
    return false;
  }
  LoadFromJson(j);
  return true;
}

void Settings::LoadFromJson(const nlohmann::json& j) {
  raw_ = j;
  if (j.contains("productName") && j["productName"].is_string()) productName_ = j["productName"];
  if (j.contains("applicationIdentifier") && j["applicationIdentifier"].is_string())
    identifier_ = j["applicationIdentifier"];
  layers_.fill("");
  if (j.contains("layers") && j["layers"].is_array()) {
    const auto& layers = j["layers"];
    for (size_t i = 0; i < layers.size() && i < 32; ++i)
      if (layers[i].is_string()) layers_[i] = layers[i];
  }
  tags_.clear();
  if (j.contains("tags") && j["tags"].is_array())
    for (const auto& t : j["tags"])
      if (t.is_string()) tags_.push_back(t);
  if (std::find(tags_.begin(), tags_.end(), "Untagged") == tags_.end())
    tags_.insert(tags_.begin(), "Untagged");
  scenes_.clear();
  if (j.contains("scenes") && j["scenes"].is_array())
    for (const auto& s : j["scenes"]) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
      BuildScene scene;
      scene.name = s["name"];
      scene.path = s.value("path", "scenes/" + scene.name + ".json");
      scenes_.push_back(scene);
    }
}

int Settings::LayerIndex(const std::string& name) const {
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && layers_[i] == name) return i;
  return -1;
}

const std::string& Settings::LayerName(int index) const {
  static const std::string none;
  return index >= 0 && index < 32 ? layers_[index] : none;
}

uint32_t Settings::LayerMask(const std::vector<std::string>& names) const {
  uint32_t mask = 0;
  for (const auto& n : names) {
    int i = LayerIndex(n);
    if (i < 0)
      Log::Warning("LayerMask: no layer named '" + n + "'");
    else
      mask |= 1u << i;
  }
  return mask;
}

bool Settings::HasTag(const std::string& tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int Settings::SceneIndex(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace pt
