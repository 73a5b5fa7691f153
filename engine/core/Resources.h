#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace pt {

// Reads JSON data files under the assets folder, caching parsed templates by resource path.
// Safe to call from the background loading thread.
class Resources {
 public:
  explicit Resources(std::string assetsPath) : assets_(std::move(assetsPath)) {}

  const std::string& AssetsPath() const { return assets_; }
  // "OutDoor/Animal" -> <assets>/templates/OutDoor/Animal.json
  std::string TemplateFile(const std::string& resourcePath) const;
  // Parsed template, or null with `error` filled.
  std::shared_ptr<const nlohmann::json> LoadTemplate(const std::string& resourcePath,
                                                     std::string& error);
  // Any JSON file relative to the assets folder.
  std::shared_ptr<const nlohmann::json> LoadJson(const std::string& relativePath,
                                                 std::string& error);
  bool Exists(const std::string& relativePath) const;
  // Resource paths must stay inside the assets folder: no "..", no absolute paths.
  static bool IsSafeRelativePath(const std::string& path);

 private:
  std::string assets_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> cache_;
};

}  // namespace pt
