/*
 * Reads PATH=VALUE texts and writes their values into a JSON settings tree. ApplySettingOverrides
 * parses each text with SettingOverride::Parse and works on a copy, which replaces the caller's
 * settings only after the last one succeeds.
 */
#include "app/SettingOverrides.h"

#include "packages/ad_networks/AdBehaviour.h"

namespace pt::app {

bool SettingOverride::Parse(const std::string& text, SettingOverride& out, std::string& error) {
  // Only the first '=' splits, so a value may contain more of them.
  size_t eq = text.find('=');
  if (eq == std::string::npos) {
    error = "--setting wants PATH=VALUE, for example adNetworks.primary.fillRate=0 (got '" + text +
            "')";
    return false;
  }
  SettingOverride o;
  std::string path = text.substr(0, eq);
  for (size_t start = 0;;) {
    size_t dot = path.find('.', start);
    std::string name = path.substr(start, dot == std::string::npos ? dot : dot - start);
    if (name.empty()) {
      error = "--setting wants a dotted path of names before '=' (got '" + text + "')";
      return false;
    }
    o.path.push_back(name);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  std::string value = text.substr(eq + 1);
  // Parsed without exceptions; a text that is not JSON comes back discarded and is kept as a
  // string, so "0" is a number, "true" a boolean and "fast" a string.
  o.value = nlohmann::json::parse(value, nullptr, false);
  if (o.value.is_discarded()) o.value = value;
  out = std::move(o);
  return true;
}

bool ApplySettingOverrides(nlohmann::json& settings, const std::string& adsPreset,
                           const std::vector<std::string>& overrides, std::string& error) {
  nlohmann::json changed = settings;
  if (!adsPreset.empty() && !ads::ApplyAdsPreset(changed, adsPreset, error)) return false;
  for (const std::string& text : overrides) {
    SettingOverride o;
    if (!SettingOverride::Parse(text, o, error)) return false;
    nlohmann::json* node = &changed;
    std::string walked;
    for (size_t i = 0; i + 1 < o.path.size(); ++i) {
      walked += (walked.empty() ? "" : ".") + o.path[i];
      // operator[] adds a missing name as null, which then becomes a section. After "a=1", "a.b=2"
      // fails below because 'a' holds a number.
      nlohmann::json& next = (*node)[o.path[i]];
      if (next.is_null()) next = nlohmann::json::object();
      if (!next.is_object()) {
        error = "--setting " + text + ": '" + walked + "' is a value, not a section";
        return false;
      }
      node = &next;
    }
    (*node)[o.path.back()] = o.value;
  }
  settings = std::move(changed);
  return true;
}

}  // namespace pt::app
