/*
 * Turns descriptor text into a list of apps, strict about the frame and lenient about the entries.
 * A fault in the root, "Version" or "games" ends the parse with nothing, while a faulty entry
 * costs only itself. An empty "games" array is valid and gives a descriptor with no apps.
 */
#include "game/ads/PromoDescriptor.h"

#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"

std::optional<PromoDescriptor> PromoDescriptor::Parse(std::string_view json,
                                                      std::string_view logPrefix) {
  const std::string prefix(logPrefix);
  // Logs the reason and returns the empty result, so each check below can leave in one statement.
  auto fail = [&](const std::string& why) -> std::optional<PromoDescriptor> {
    pt::Log::Warning(prefix + ": Json parse error" + why);
    return std::nullopt;
  };
  nlohmann::json root;
  std::string error;
  if (!pt::ParseJson(json, root, error)) return fail(error);
  if (!root.is_object()) return fail("the descriptor is not a JSON object");
  PromoDescriptor d;
  if (!root.contains("Version")) return fail("\"Version\" is missing");
  if (!pt::JsonNumber(root["Version"], d.Version, error)) return fail("\"Version\": " + error);
  if (!root.contains("games") || !root["games"].is_array())
    return fail("\"games\" is missing or not an array");
  const auto& games = root["games"];
  for (size_t i = 0; i < games.size(); ++i) {
    const auto& g = games[i];
    const std::string where = prefix + ": \"games\"[" + std::to_string(i) + "]";
    if (!g.is_object()) {
      pt::Log::Warning(where + " is not an object; skipped");
      continue;
    }
    PromoApp app;
    bool ok = true;
    // Pairs each key with the field it fills; the first bad key ends the loop, so an entry gives
    // at most one warning.
    for (auto [key, out] : {std::pair{"name", &app.AppTitle}, std::pair{"pkg", &app.Id},
                            std::pair{"icon", &app.IconUrl}}) {
      if (g.contains(key) && g[key].is_string()) {
        *out = g[key].get<std::string>();
      } else {
        pt::Log::Warning(where + " \"" + key + "\" is missing or not a text; skipped");
        ok = false;
        break;
      }
    }
    // Only complete entries are kept, so all three texts were present in the JSON, though they may
    // be empty.
    if (ok) d.Items.push_back(std::move(app));
  }
  // Counts the kept apps and not the array: three elements with one skipped give 2.
  d.AppsCount = static_cast<int32_t>(d.Items.size());
  return d;
}

std::string PromoDescriptor::Describe() const {
  return "Version: " + std::to_string(Version) + ", AppsCount: " + std::to_string(AppsCount);
}

std::string PromoDescriptor::Describe(const PromoApp& app) {
  return "Title: " + app.AppTitle + ", icon url: " + app.IconUrl + ", id: " + app.Id;
}
