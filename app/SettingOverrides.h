#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pt::app {

// One --setting: a dotted path into assets/settings.json ("adNetworks.primary.fillRate") and
// the value for this run (JSON when it reads as JSON, else the text itself).
struct SettingOverride {
  std::vector<std::string> path;
  nlohmann::json value;
  // False with `error` when the text is not PATH=VALUE with a path of non-empty names.
  static bool Parse(const std::string& text, SettingOverride& out, std::string& error);
};

// The run's changes to the settings file: the --ads preset first, then each --setting in
// order. False with `error` when a setting's path runs through something that is not a
// section, or the preset is unknown; `settings` is then unchanged.
bool ApplySettingOverrides(nlohmann::json& settings, const std::string& adsPreset,
                           const std::vector<std::string>& overrides, std::string& error);

}  // namespace pt::app
