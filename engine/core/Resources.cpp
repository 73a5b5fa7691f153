/*
 * Turns paths under the assets folder into shared, read-only parsed JSON. LoadTemplate maps a
 * resource path to a file under templates/ and goes through LoadJson, which checks the path, looks
 * in the cache, then parses.
 */
#include "engine/core/Resources.h"

#include <filesystem>

#include "engine/core/JsonCheck.h"

namespace pt {

bool Resources::IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos) return false;
  // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

std::string Resources::TemplateFile(const std::string& resourcePath) const {
  return assets_ + "/templates/" + resourcePath + ".json";
}

bool Resources::Exists(const std::string& relativePath) const {
  return IsSafeRelativePath(relativePath) && std::filesystem::exists(assets_ + "/" + relativePath);
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(const std::string& relativePath,
                                                          std::string& error) {
  if (!IsSafeRelativePath(relativePath)) {
    error = "resource path '" + relativePath + "' leaves the assets folder";
    return nullptr;
  }
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(relativePath);
    if (it != cache_.end()) return it->second;
  }
  std::string file = assets_ + "/" + relativePath;
  nlohmann::json parsed;
  // Parsing runs without the lock, so a slow file doesn't hold up other callers; two threads may
  // both parse it, and the later result takes the cache entry. A failure isn't cached, so the next
  // call reads the file again.
  if (!ParseJsonFile(file, parsed, error)) return nullptr;
  auto shared = std::make_shared<const nlohmann::json>(std::move(parsed));
  std::lock_guard lock(mutex_);
  cache_[relativePath] = shared;
  return shared;
}

std::shared_ptr<const nlohmann::json> Resources::LoadTemplate(const std::string& resourcePath,
                                                              std::string& error) {
  return LoadJson("templates/" + resourcePath + ".json", error);
}

}  // namespace pt
