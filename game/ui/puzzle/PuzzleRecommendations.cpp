/*
 * Reads the recommended apps from JSON and looks them up by key. Load checks rows one at a time
 * through ReadApp, so a bad row is reported and skipped while the others still load. Find gives
 * null for an unknown key and does not turn to fallback, which is left to the caller.
 */
#include "game/ui/puzzle/PuzzleRecommendations.h"

#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

// Succeeds once a non-empty id is read. The result of reading the name is not tested, so a row
// without a usable name is still kept.
bool ReadApp(const nlohmann::json& j, const pt::JsonWhere& where, PuzzleRecommendations::App& out) {
  if (!j.is_object()) {
    where.Error("must be an object with \"id\" and \"name\"");
    return false;
  }
  if (!where.String(j, "id", out.id)) {
    if (!j.contains("id")) where["id"].Error("is missing");
    return false;
  }
  if (out.id.empty()) {
    where["id"].Error("must not be empty");
    return false;
  }
  where.String(j, "name", out.name);
  return true;
}

}  // namespace

PuzzleRecommendations PuzzleRecommendations::Load(pt::Resources& resources) {
  PuzzleRecommendations table;
  std::string error;
  auto data = resources.LoadJson(kFile, error);
  if (!data) {
    pt::Log::Error("PuzzleRecommendations: " + error);
    return table;
  }
  const pt::JsonWhere file(kFile);
  if (const nlohmann::json* fallback = file.Object(*data, "default"))
    ReadApp(*fallback, file["default"], table.fallback);
  const nlohmann::json* rows = file.Array(*data, "rows");
  if (!rows) return table;
  for (size_t i = 0; i < rows->size(); ++i) {
    const pt::JsonWhere where = file["rows"][i];
    const nlohmann::json& row = (*rows)[i];
    std::string key;
    App app;
    if (!row.is_object()) {
      where.Error("must be an object with \"key\", \"id\" and \"name\"");
      continue;
    }
    bool read = where.String(row, "key", key);
    if (!read || key.empty()) {
      // A key of the wrong type has been reported by the read.
      if (!row.contains("key") || read) where["key"].Error("must be a picture's name");
      continue;
    }
    if (!ReadApp(row, where, app)) continue;
    // emplace leaves an existing entry alone and returns false in second, which is how a repeated
    // key is noticed.
    if (!table.rows.emplace(key, std::move(app)).second)
      where["key"].Error("\"" + key + "\" is given again; the first row is kept");
  }
  return table;
}

const PuzzleRecommendations::App* PuzzleRecommendations::Find(const std::string& key) const {
  auto it = rows.find(key);
  return it == rows.end() ? nullptr : &it->second;
}
