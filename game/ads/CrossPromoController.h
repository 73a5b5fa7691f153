#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ads/CrossPromoWindow.h"
#include "game/ads/PromoDescriptor.h"

namespace pt {
class DataFolder;
}

// The cross-promotion pop-up: one large picture of another app of the maker, whose two buttons
// open its store page. The apps come from a descriptor downloaded from the maker's server
// ("adsFull.json" in the data folder), the pictures from the image server (cached in the
// sub-folder "promo"). Each display moves on to the next app; at least `hours` pass between
// two displays across runs, and a run started sooner does nothing. One controller lives for the
// whole run (`Instance`); later copies remove themselves. The menus reach it as `main`.
class CrossPromoController : public CrossPromoWindow {
 public:
  using AppItem = PromoApp;
  using CrossPromoDescriptor = PromoDescriptor;

  // The pop-up's cache files: the descriptor in the data folder, the pictures under "promo",
  // so a picture name can never replace a descriptor or an icon of the promotion page.
  struct Utils {
    static constexpr const char* kSettingsFile = "adsFull.json";
    static constexpr const char* kPictureFolder = "promo";
    static std::string GetSettingsFilePath();
    static std::string GetImagePath(const std::string& name);
    // The cached picture as a sprite (40 pixels per unit, centred); null when absent or when
    // it does not decode.
    static pt::SpriteRef GetPromoSprite(const std::string& name);
    static pt::DataFolder& Folder();
    static pt::DataFolder Pictures();
  };

  static inline pt::Handle<CrossPromoController> Instance;
  static inline std::string _curPromoSpriteUrl;
  static inline std::string _curPromoPkg;
  static inline bool _updatesChecked = false;
  static inline bool AdShown = false;
  static inline bool AdLoaded = false;

  int32_t hours = -1;         // -1 reads crossPromo.hours (24)
  std::string DescriptorUrl;  // "" reads crossPromo.popupDescriptorUrl
  bool LogOn = false;
  pt::Handle<pt::GameObject> PromoWindow;
  pt::Handle<pt::GameObject> PromoButton;  // optional
  pt::Handle<pt::Text> debugText;          // optional
  pt::Handle<pt::Button> PlayBtn, OkBtn;
  pt::Handle<pt::Image> PromoImage;
  pt::Handle<pt::Image> FrameImage, NewTextImage, PlayBtnText;

  std::optional<CrossPromoDescriptor> _currentDesc;
  int32_t startImageTag = 0;
  bool forceReplace = false;

  static void Reflect(pt::TypeBuilder<CrossPromoController>& t);
  void Awake() override;
  void OnDestroy() override;
  void DumpState(nlohmann::json& entry) const override;

  bool CrossPromoLoaded() override;
  void ShowPromoWindow(int hour) override;
  bool IsPromoWindowShow() override;
  void HidePromoWindow();
  void UpdatePromoSprite();
  bool CanShowAds(int hour);
  void CrossDebug(const std::string& str);
  float TimeTicksToScened(int64_t ticks);
  void checkForUpdates();

  pt::Routine DownloadJsonDescriptor();
  pt::Routine ResponseJson(std::string responseJson);
  pt::Routine updateUI(bool forceReplace);
  pt::Routine CheckAndLoadImage();
  // Yields true when the picture `url` is now cached.
  pt::Routine downloadImage(std::string url);

  // Back to a fresh process (tests run many games in one process).
  static void ResetRunTimeFields();

 private:
  void ShowPromoButton();
  bool isInstance_ = false;
};
