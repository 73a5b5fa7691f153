#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/ads/MoreAppsList.h"
#include "game/ads/PromoDescriptor.h"

namespace pt {
class DataFolder;
}

// The promotion page: a scrolling list of the maker's other apps, each opening its store page.
// It starts with the static items of its object and is replaced by the apps of a descriptor
// downloaded from the maker's server ("adsMore.json"), whose icons come one at a time from
// the image server; descriptor and icons are cached in the data folder, and a newer
// descriptor is looked for at most once a run (when the cached one is from before today).
// The button that opens the page shows once the list has an entry and promotion has started.
class MoreAppsHandler : public pt::Component {
 public:
  using AppItem = PromoApp;
  using MoreAppsDescriptor = PromoDescriptor;
  using ItemContainer = MoreAppsItemContainer;

  // The cache files of the page, in the data folder.
  struct Utils {
    static constexpr const char* kSettingsFile = "adsMore.json";
    static std::string GetSettingsFilePath();
    static bool ConfigFileExists();
    // name + ".png" (the content is JPEG whatever the name says).
    static std::string GetImagePath(const std::string& name);
    static std::string GetImagePath(int index);  // "MoreAppIcon_<index>.png"
    // The cached picture file as a sprite (40 pixels per unit, centred); null when absent or
    // when it does not decode.
    static pt::SpriteRef GetSprite(const std::string& name);
    static pt::DataFolder& Folder();
  };

  static inline pt::Handle<MoreAppsHandler> Instance;
  static constexpr const char* KEY_VERSION = "Version";
  static constexpr const char* KEY_APPLIST = "games";

  bool logOn = false;
  pt::Handle<pt::GameObject> _moreAppsBtn;
  pt::Handle<pt::GameObject> _moreAppsPanel;
  pt::Handle<pt::GameObject> _moreAppsPanel1;  // optional: shown while the page is hidden
  std::string configFileUrl;                   // "" reads crossPromo.pageDescriptorUrl
  std::optional<MoreAppsDescriptor> _currentDesc;
  static inline bool _updatesChecked = false;
  std::string link;  // the store link opened last

  static void Reflect(pt::TypeBuilder<MoreAppsHandler>& t);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowMoreApp();
  void HideMoreApp();
  std::optional<MoreAppsDescriptor> parseResponse(const std::string& json);
  std::function<void()> getBtnAction(const std::string& id);
  void checkForUpdates();
  void loadConfig();
  void loadStaticItems();

  pt::Routine DownloadJsonDescriptor();
  pt::Routine updateAppShelf(std::string responseJson);
  pt::Routine updateUI(bool forceReplace);
  // Yields true when the icon of item `index` is now cached.
  pt::Routine downloadImage(int index);

  // Back to a fresh process (tests run many games in one process).
  static void ResetRunTimeFields();

 private:
  MoreAppsList* List() const;
  void ShowButtonWhenReady();
  void Info(const std::string& line) const;
  void RemoveStaticItems();
};
