/*
 * Turns the ad section of the settings JSON into plain structs and back, and writes named presets
 * into that JSON. Reading is lenient: a bad value adds a line to the caller's error string and
 * leaves the default in place, so a usable result comes back either way. Presets change the JSON
 * and not the structs, so one has an effect only if it is applied before the settings are read.
 */
#include "packages/ad_networks/AdBehaviour.h"

namespace pt::ads {
namespace {

// Whole values go through an integer so that messages say 10000000, where the JSON dump of a
// double would say 10000000.0; 0.5 still takes the JSON path. The cast needs a value that fits
// long long, which the limits passed here do.
std::string Number(double v) {
  if (v == static_cast<double>(static_cast<long long>(v)))
    return std::to_string(static_cast<long long>(v));
  return nlohmann::json(v).dump();
}

// Both limits are allowed values and a missing key is no error. A fillRate of 1.5 leaves `out`
// alone and adds: "fillRate" wants a number from 0 to 1 (got 1.5).
void ReadNumber(const nlohmann::json& j, const char* key, double& out, double min, double max,
                std::string& error) {
  if (!j.contains(key)) return;
  const auto& v = j[key];
  // The type is tested first because get<double>() throws on a string.
  if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
    error += std::string(error.empty() ? "" : "\n") + "\"" + key + "\" wants a number from " +
             Number(min) + " to " + Number(max) + " (got " + v.dump() + ")";
    return;
  }
  out = v.get<double>();
}

void ReadBool(const nlohmann::json& j, const char* key, bool& out, std::string& error) {
  if (!j.contains(key)) return;
  if (!j[key].is_boolean()) {
    error += std::string(error.empty() ? "" : "\n") + "\"" + key + "\" wants true or false (got " +
             j[key].dump() + ")";
    return;
  }
  out = j[key].get<bool>();
}

// Long enough for any test or soak, short of overflowing the clock.
constexpr double kLongest = 1e7;

}  // namespace

AdBehaviour AdBehaviour::FromJson(const nlohmann::json& j, std::string& error) {
  AdBehaviour b;
  if (!j.is_object()) {
    // Null passes without a message, since FromSettings hands over null for a network the section
    // leaves out.
    if (!j.is_null()) error = "wants an object (got " + j.dump() + ")";
    return b;
  }
  ReadNumber(j, "initDelay", b.initDelay, 0, kLongest, error);
  ReadBool(j, "initFails", b.initFails, error);
  ReadNumber(j, "loadDelay", b.loadDelay, 0, kLongest, error);
  ReadNumber(j, "fillRate", b.fillRate, 0, 1, error);
  ReadNumber(j, "loadErrorRate", b.loadErrorRate, 0, 1, error);
  ReadBool(j, "loadNeverAnswers", b.loadNeverAnswers, error);
  ReadNumber(j, "showErrorRate", b.showErrorRate, 0, 1, error);
  ReadNumber(j, "expireAfter", b.expireAfter, 0, kLongest, error);
  ReadNumber(j, "interstitialCloseAfter", b.interstitialCloseAfter, 0, kLongest, error);
  ReadNumber(j, "rewardedLength", b.rewardedLength, 0, kLongest, error);
  ReadNumber(j, "skipAfter", b.skipAfter, 0, kLongest, error);
  ReadNumber(j, "videoLength", b.videoLength, 0, kLongest, error);
  return b;
}

nlohmann::json AdBehaviour::ToJson() const {
  return {{"initDelay", initDelay},
          {"initFails", initFails},
          {"loadDelay", loadDelay},
          {"fillRate", fillRate},
          {"loadErrorRate", loadErrorRate},
          {"loadNeverAnswers", loadNeverAnswers},
          {"showErrorRate", showErrorRate},
          {"expireAfter", expireAfter},
          {"interstitialCloseAfter", interstitialCloseAfter},
          {"rewardedLength", rewardedLength},
          {"skipAfter", skipAfter},
          {"videoLength", videoLength}};
}

AdNetworksSettings AdNetworksSettings::FromSettings(const nlohmann::json& settings,
                                                    std::string& error) {
  AdNetworksSettings s;
  if (!settings.is_object() || !settings.contains("adNetworks")) return s;
  const auto& section = settings["adNetworks"];
  if (!section.is_object()) {
    error = "settings \"adNetworks\" wants an object";
    return s;
  }
  // The pairs hold pointers into `s`, so assigning through `target` fills the result itself. Each
  // network gets a fresh `why`, which lets its name be put in front of its own problems.
  for (auto [name, target] : {std::pair{"primary", &s.primary}, std::pair{"video", &s.video}}) {
    std::string why;
    *target = AdBehaviour::FromJson(section.value(name, nlohmann::json()), why);
    if (!why.empty())
      error +=
          std::string(error.empty() ? "" : "\n") + "settings \"adNetworks\"." + name + ": " + why;
  }
  return s;
}

// The list ends with nullptr, so callers walk it without a count. Its names must match the
// branches of ApplyAdsPreset.
const char* const* AdsPresetNames() {
  static const char* const names[] = {"fill", "empty", "fail", "showfail",
                                      "slow", "never", nullptr};
  return names;
}

bool ApplyAdsPreset(nlohmann::json& settings, const std::string& preset, std::string& error) {
  // Every preset starts from full fill, so presets never combine by accident.
  nlohmann::json primary = {
      {"fillRate", 1},      {"loadErrorRate", 0}, {"loadNeverAnswers", false},
      {"showErrorRate", 0}, {"initFails", false}, {"loadDelay", AdBehaviour{}.loadDelay}};
  nlohmann::json video = primary;
  // Nothing to change here: the baseline above already is this preset.
  if (preset == "fill") {
  } else if (preset == "empty") {
    primary["fillRate"] = video["fillRate"] = 0;
  } else if (preset == "fail") {
    primary["loadErrorRate"] = video["loadErrorRate"] = 1;
    video["initFails"] = true;
  } else if (preset == "showfail") {
    primary["showErrorRate"] = video["showErrorRate"] = 1;
  } else if (preset == "slow") {
    primary["loadDelay"] = video["loadDelay"] = 20;
  } else if (preset == "never") {
    primary["loadNeverAnswers"] = video["loadNeverAnswers"] = true;
  } else {
    error = "--ads wants one of fill, empty, fail, showfail, slow, never (got '" + preset + "')";
    return false;
  }
  // Reached only with a known name, so a wrong one leaves `settings` untouched. Values of another
  // kind are replaced by objects here and below, because indexing a string or an array by key
  // throws.
  if (!settings.is_object()) settings = nlohmann::json::object();
  auto& section = settings["adNetworks"];
  if (!section.is_object()) section = nlohmann::json::object();
  for (auto [name, values] : {std::pair{"primary", &primary}, std::pair{"video", &video}}) {
    auto& network = section[name];
    if (!network.is_object()) network = nlohmann::json::object();
    // Overwrites just the preset's keys; others in the file, such as expireAfter, keep their
    // values.
    network.update(*values);
  }
  return true;
}

}  // namespace pt::ads
