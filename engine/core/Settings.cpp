/*
 * Reads the settings JSON into plain lists that the rest of the engine queries by name or
 * position. Load parses the file and hands the document to LoadFromJson, which rebuilds layers,
 * tags and scenes from nothing, so a second load does not add to the first. Positions matter: a
 * layer's slot is its bit number, and a scene's place is its build index.
 */
#include "engine/core/Settings.h"

#include <algorithm>

#include "engine/core/JsonCheck.h"

#include "engine/core/Log.h"

namespace pt {

bool Settings::Load(const std::string& file, std::string& error) {
  nlohmann::json j;
  if (!ParseJsonFile(file, j, error)) {
    error = "settings file: " + error;
    return false;
  }
  if (!j.is_object()) {
    error = "settings file " + file + " is not a JSON object";
    return false;
  }
  LoadFromJson(j);
  return true;
}

void Settings::LoadFromJson(const nlohmann::json& j) {
  // Wrong types are reported and skipped; what is left still configures the game.
  const JsonWhere at("settings.json");
  // Kept whole, including entries rejected below, so readers of Raw() must check types themselves.
  raw_ = j;
  at.String(j, "productName", productName_);
  at.String(j, "applicationIdentifier", identifier_);
  layers_.fill("");
  if (const nlohmann::json* layers = at.Array(j, "layers")) {
    // A null or wrong entry leaves its slot unnamed without shifting later layers; entries past
    // the 32nd are ignored, as a mask has 32 bits.
    for (size_t i = 0; i < layers->size() && i < 32; ++i) {
      if ((*layers)[i].is_string())
        layers_[i] = (*layers)[i];
      else if (!(*layers)[i].is_null())
        at["layers"][i].Error("a layer name must be a text (or null for none)");
    }
  }
  tags_.clear();
  if (const nlohmann::json* tags = at.Array(j, "tags")) {
    for (size_t i = 0; i < tags->size(); ++i) {
      if ((*tags)[i].is_string())
        tags_.push_back((*tags)[i]);
      else
        at["tags"][i].Error("a tag must be a text");
    }
  }
  if (std::find(tags_.begin(), tags_.end(), "Untagged") == tags_.end())
    tags_.insert(tags_.begin(), "Untagged");
  scenes_.clear();
  if (const nlohmann::json* scenes = at.Array(j, "scenes"))
    for (size_t i = 0; i < scenes->size(); ++i) {
      const nlohmann::json& s = (*scenes)[i];
      BuildScene scene;
      // Skipped entries take no build index: if the second of three is bad, the third gets index
      // 1.
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        at["scenes"][i].Error("a scene needs a \"name\" text; skipped");
        continue;
      }
      scene.name = s["name"];
      // Default path, so "Town" gives "scenes/Town.json"; a "path" field can replace it.
      scene.path = "scenes/" + scene.name + ".json";
      at["scenes"][i].String(s, "path", scene.path);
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

// Layers in slots 3 and 5 give 8 + 32 = 40.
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

// With duplicate names the first entry wins; later ones can be reached only by index.
int Settings::SceneIndex(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace pt
