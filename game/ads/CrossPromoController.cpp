/*
 * Downloads, caches and shows the cross-promotion pictures, one app at a time. Awake starts from
 * the cached descriptor if there is one and otherwise downloads it; both ways lead through
 * updateUI to CheckAndLoadImage, which sets AdLoaded once the picture is on disk. ShowPromoWindow
 * refuses to open without that flag. The stored preferences carry the next app's index, the time
 * of the last display and the day of the last descriptor update from run to run. The current
 * picture, package and flags are static, so the coroutines share them.
 */
#include "game/ads/CrossPromoController.h"

#include <charconv>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PrefsService.h"
#include "game/ads/Promo.h"
#include "game/ads/StoreLink.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(CrossPromoController);

namespace {

// Ticks stored as decimal text; text that is not a whole number reads as 0.
int64_t StoredTicks(const std::string& text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: "123abc" parses as 123 without an error but stops before the end,
  // while empty or overflowing text sets the error code. Each case gives 0.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

}  // namespace

// --- Utils ---------------------------------------------------------------------------------------

pt::DataFolder& CrossPromoController::Utils::Folder() {
  return pt::Engine::Current().GetService<pt::PrefsService>().Files();
}

// Creates the sub-folder on demand. A failure to create it is not reported here, and an empty data
// folder path is passed on as it is.
pt::DataFolder CrossPromoController::Utils::Pictures() {
  std::string path = Folder().Folder();
  if (!path.empty()) {
    path += "/";
    path += kPictureFolder;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
  }
  return pt::DataFolder(path);
}

std::string CrossPromoController::Utils::GetSettingsFilePath() {
  return Folder().PathOf(kSettingsFile).value_or("");
}

std::string CrossPromoController::Utils::GetImagePath(const std::string& name) {
  return Pictures().PathOf(name).value_or("");
}

pt::SpriteRef CrossPromoController::Utils::GetPromoSprite(const std::string& name) {
  // Picture names come from the downloaded descriptor, so a name that does not qualify is turned
  // away before the disk is read.
  if (!Promo::IsCacheName(name)) return nullptr;
  return Promo::LoadSprite(Pictures(), name);
}

// --- The component -------------------------------------------------------------------------------

void CrossPromoController::Reflect(pt::TypeBuilder<CrossPromoController>& t) {
  t.ReadOnly("Instance",
             [](const CrossPromoController&, pt::DumpContext& ctx) -> pt::Json {
               return Instance ? ctx.ObjectRef(&Instance->GetGameObject()) : pt::Json();
             })
      .Field("hours", &CrossPromoController::hours)
      .Field("DescriptorUrl", &CrossPromoController::DescriptorUrl)
      .Field("LogOn", &CrossPromoController::LogOn)
      .Field("PromoWindow", &CrossPromoController::PromoWindow)
      .Field("PromoButton", &CrossPromoController::PromoButton)
      .Field("debugText", &CrossPromoController::debugText)
      .Field("PlayBtn", &CrossPromoController::PlayBtn)
      .Field("OkBtn", &CrossPromoController::OkBtn)
      .Field("PromoImage", &CrossPromoController::PromoImage)
      .Field("FrameImage", &CrossPromoController::FrameImage)
      .Field("NewTextImage", &CrossPromoController::NewTextImage)
      .Field("PlayBtnText", &CrossPromoController::PlayBtnText)
      .Field("startImageTag", &CrossPromoController::startImageTag)
      .Field("forceReplace", &CrossPromoController::forceReplace)
      .Method("ShowPromoWindow", &CrossPromoController::ShowPromoWindow)
      .Method("HidePromoWindow", &CrossPromoController::HidePromoWindow)
      .Method("UpdatePromoSprite", &CrossPromoController::UpdatePromoSprite)
      .Method("CrossDebug", &CrossPromoController::CrossDebug)
      .Method("checkForUpdates", &CrossPromoController::checkForUpdates)
      .Method("DownloadJsonDescriptor", &CrossPromoController::DownloadJsonDescriptor)
      .Method("updateUI", &CrossPromoController::updateUI)
      .Method("CheckAndLoadImage", &CrossPromoController::CheckAndLoadImage);
}

void CrossPromoController::DumpState(nlohmann::json& entry) const {
  entry["static"] = {{"_curPromoSpriteUrl", _curPromoSpriteUrl},
                     {"_curPromoPkg", _curPromoPkg},
                     {"_updatesChecked", _updatesChecked},
                     {"AdShown", AdShown},
                     {"AdLoaded", AdLoaded}};
  // The cast is needed because CrossPromoLoaded is not declared const; its body just asks the gate
  // and reads a flag.
  entry["CrossPromoLoaded"] = const_cast<CrossPromoController*>(this)->CrossPromoLoaded();
  if (_currentDesc) entry["descriptor"] = _currentDesc->Describe();
}

void CrossPromoController::ResetRunTimeFields() {
  Instance = nullptr;
  _curPromoSpriteUrl.clear();
  _curPromoPkg.clear();
  _updatesChecked = AdShown = AdLoaded = false;
}

void CrossPromoController::Awake() {
  // A later copy leaves the survivor's state alone and goes.
  if (Instance && Instance.Get() != this) {
    // Returning here leaves isInstance_ false, so this copy's OnDestroy does not clear the
    // survivor's Instance.
    GetEngine().Destroy(&GetGameObject());
    return;
  }
  // The flag is static and may still be set from an earlier controller, whose picture this one has
  // not checked.
  AdLoaded = false;
  Instance = this;
  isInstance_ = true;
  main = this;
  GetGameObject().DontDestroyOnLoad();
  // Only a negative value falls back to the configuration; 0 is kept and means no waiting time
  // between displays.
  if (hours < 0) hours = Promo::PopupHours(GetEngine());
  if (DescriptorUrl.empty()) DescriptorUrl = Promo::PopupDescriptorUrl(GetEngine());

  // When it is too soon, neither descriptor nor picture is loaded and AdLoaded stays false, so
  // ShowPromoWindow declines.
  if (!CanShowAds(hours)) {
    CrossDebug("----------------No show time---------------");
    return;
  }
  if (Utils::Folder().Exists(Utils::kSettingsFile)) {
    CrossDebug("----already have adsFull.json---");
    std::optional<std::string> text = Utils::Folder().Read(Utils::kSettingsFile);
    // A file that cannot be read or parsed leaves the descriptor empty; updateUI then deletes the
    // file.
    _currentDesc = text ? PromoDescriptor::Parse(*text, "CrossPromo") : std::nullopt;
    StartCoroutine(updateUI(false));
  } else {
    checkForUpdates();
  }
}

void CrossPromoController::OnDestroy() {
  if (isInstance_ && Instance.Raw() == this) Instance.Reset();
  CrossPromoWindow::OnDestroy();
}

bool CrossPromoController::CrossPromoLoaded() {
  return Promo::GateOpen(GetEngine()) && AdLoaded;
}

bool CrossPromoController::IsPromoWindowShow() {
  return PromoWindow && PromoWindow->ActiveSelf();
}

void CrossPromoController::HidePromoWindow() {
  if (PromoWindow) PromoWindow->SetActive(false);
}

void CrossPromoController::ShowPromoButton() {
  if (PromoButton) PromoButton->SetActive(true);
}

// Until the first display there is no time to compare, so the answer is yes. After that the
// elapsed time must reach the limit: 24 hours is 86400 seconds, so a display 20 hours ago (72000
// seconds) gives no. An unreadable stored time counts as 0, which makes the elapsed time very
// long.
bool CrossPromoController::CanShowAds(int hour) {
  auto& store = PlayerPrefsKey::Store();
  if (store.GetInt(PlayerPrefsKey::kFirstShowCross, 0) == 0) return true;
  const int64_t last = StoredTicks(store.GetString(PlayerPrefsKey::kAdsLastShowed, "0"));
  const float seconds = TimeTicksToScened(GetEngine().Now().Ticks() - last);
  return seconds >= static_cast<float>(hour) * 3600.0f;
}

float CrossPromoController::TimeTicksToScened(int64_t ticks) {
  // A tick is 100 nanoseconds, so 864,000,000,000 ticks are 86400 seconds. The division is done in
  // double before narrowing to float. A clock set back gives a negative result, which is returned
  // as 0.
  const float seconds = static_cast<float>(static_cast<double>(ticks) / 10'000'000.0);
  CrossDebug("tickeScend = " + std::to_string(seconds));
  return seconds < 0 ? 0 : seconds;
}

void CrossPromoController::CrossDebug(const std::string& str) {
  if (LogOn) pt::Log::Info(str);
  if (debugText) debugText->SetText(str);
}

void CrossPromoController::checkForUpdates() {
  CrossDebug("----checkForUpdates----");
  // Set before the download starts, so the CheckAndLoadImage that follows it shows the button and
  // does not begin another check.
  _updatesChecked = true;
  StartCoroutine(DownloadJsonDescriptor());
}

pt::Routine CrossPromoController::DownloadJsonDescriptor() {
  CrossDebug("----------------DownloadJsonDescriptor---------");
  AdShown = true;
  pt::WebRequest request = pt::WebRequest::Get(DescriptorUrl);
  co_await request;
  if (request.Result() == pt::RequestResult::ConnectionError ||
      request.Result() == pt::RequestResult::ProtocolError) {
    pt::Log::Info("CrossPromo: " + request.Error());
    co_return;
  }
  co_await ResponseJson(request.Text());
}

// The text is taken by value so that the coroutine owns its copy for as long as it runs.
pt::Routine CrossPromoController::ResponseJson(std::string responseJson) {
  // A failed parse has been logged ("CrossPromo: Json parse error" and why); nothing changes.
  std::optional<CrossPromoDescriptor> desc = PromoDescriptor::Parse(responseJson, "CrossPromo");
  if (!desc) co_return;
  auto& store = PlayerPrefsKey::Store();
  if (Utils::Folder().Exists(Utils::kSettingsFile) && _currentDesc) {
    // An equal version counts as old: 3 against 3 keeps the cache. The stored day is left alone in
    // that case, so the date does not stop a later run from checking again.
    if (desc->Version <= _currentDesc->Version) {
      CrossDebug("CrossPromo: Downloaded version is not new.");
      ShowPromoButton();
      co_return;
    }
    CrossDebug("新下载的json以更新");
    pt::DataFolder pictures = Utils::Pictures();
    // Deletes the pictures of the old list, because a new descriptor may use the same name for
    // another picture. This has to happen while _currentDesc still holds that old list.
    for (const AppItem& item : _currentDesc->Items)
      if (Promo::IsCacheName(item.IconUrl)) pictures.Delete(item.IconUrl);
    // Written before the day and the descriptor in memory are updated, so after a failed write
    // both still belong to the previous version.
    if (!Utils::Folder().Write(Utils::kSettingsFile, responseJson)) co_return;
    store.SetString(PlayerPrefsKey::kUpdateAdsFullDay, Promo::TodayText(GetEngine()));
    _currentDesc = std::move(desc);
    co_await updateUI(true);
    co_return;
  }
  CrossDebug("CrossPromo: First time file load");
  if (!Utils::Folder().Write(Utils::kSettingsFile, responseJson)) co_return;
  store.SetString(PlayerPrefsKey::kUpdateAdsFullDay, Promo::TodayText(GetEngine()));
  _currentDesc = std::move(desc);
  co_await updateUI(false);
}

pt::Routine CrossPromoController::updateUI(bool replace) {
  // Counts each call on this controller, also one that finds no descriptor. With 3 apps the fourth
  // call ends below without choosing a picture.
  ++startImageTag;
  CrossDebug("**************updateUI*****************");
  if (!_currentDesc) {
    pt::Log::Warning("CrossPromo: desciptor is NULL");
    // An unreadable cache would block every later start; the next start downloads afresh.
    Utils::Folder().Delete(Utils::kSettingsFile);
    co_return;
  }
  const int count = _currentDesc->AppsCount;
  // Each app has its turn once a run; a descriptor without apps has nothing to show.
  if (count == 0 || startImageTag > count) {
    CrossDebug("全部安装");
    AdShown = false;
    co_return;
  }
  int index = PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::kAdsFullIndex, 0);
  // The stored index may come from a longer list: index 4 with 3 apps starts again at 0. The
  // lookup below relies on AppsCount not exceeding the number of Items.
  if (index < 0 || index >= count) index = 0;
  _curPromoSpriteUrl = _currentDesc->Items[index].IconUrl;
  _curPromoPkg = _currentDesc->Items[index].Id;
  forceReplace = replace;
  co_await CheckAndLoadImage();
}

pt::Routine CrossPromoController::CheckAndLoadImage() {
  // Copied because the static may be changed by another updateUI while this coroutine waits for
  // the download.
  const std::string url = _curPromoSpriteUrl;
  if (!Promo::IsCacheName(url)) {
    pt::Log::Warning("CrossPromo: Failded to load image");
    AdShown = false;
  } else if (Utils::Pictures().Exists(url)) {
    CrossDebug(" ======= " + url + "       Exists");
    AdLoaded = true;
  } else {
    CrossDebug("downloadImage = " + url);
    // downloadImage hands back its result with co_yield, and YieldedTrue turns that into a bool.
    const bool ok = Promo::YieldedTrue(co_await downloadImage(url));
    CrossDebug("图片下载结束");
    if (ok) {
      CrossDebug("图片下载成功");
      AdLoaded = true;
    } else {
      pt::Log::Warning("CrossPromo: Failded to load image");
      AdShown = false;
    }
  }
  // Reached with the flag set after any download of the descriptor, which ends the chain. Only a
  // start from the cache goes on to compare dates.
  if (forceReplace || _updatesChecked) {
    ShowPromoButton();
    co_return;
  }
  const std::string stored = PlayerPrefsKey::Store().GetString(PlayerPrefsKey::kUpdateAdsFullDay);
  // The cached app is prepared first and a newer descriptor is looked for afterwards, at most once
  // a run since both branches set _updatesChecked.
  if (Promo::BeforeToday(GetEngine(), stored, false)) {
    checkForUpdates();
  } else {
    ShowPromoButton();
    _updatesChecked = true;
  }
}

pt::Routine CrossPromoController::downloadImage(std::string url) {
  CrossDebug("    start         downloadImage   ");
  pt::WebRequest request = pt::WebRequest::GetImage(Promo::ImageUrl(GetEngine(), url));
  co_await request;
  // A body that is not a picture fails like a download: nothing is written.
  if (request.Result() != pt::RequestResult::Success || !request.Image()) {
    pt::Log::Info("CrossPromo: " + request.Error());
    request.Release();
    co_yield false;
    co_return;
  }
  CrossDebug("             downloadImage    success ");
  // The picture is reached through the request, so it is written before Release. A failed write
  // yields false, and the caller then does not set AdLoaded.
  const bool written = Promo::WriteJpeg(Utils::Pictures(), url, *request.Image());
  request.Release();
  co_yield written;
}

// The hour argument is ignored: the waiting time was already checked in Awake with the component's
// own hours.
void CrossPromoController::ShowPromoWindow(int) {
  if (!AdLoaded) {
    CrossDebug(" 图片没有下载完成 ");
    return;
  }
  pt::SpriteRef sprite = Utils::GetPromoSprite(_curPromoSpriteUrl);
  // Leaves before any preference is written, so a picture that cannot be loaded uses up neither
  // the app's turn nor the waiting time.
  if (!sprite || !_currentDesc) return;
  pt::Handle<CrossPromoController> self(this);
  const std::string link = StoreLink::Market(_curPromoPkg);
  // The link is captured by value, so the buttons keep opening the app on display even after
  // _curPromoPkg moves on. The handle covers a controller that is gone by the time of the click.
  auto action = [self, link] {
    if (self) self->GetEngine().App().OpenURL(link);
  };
  auto& store = PlayerPrefsKey::Store();
  // This flag makes CanShowAds look at the time stored on the next line, so the two are written
  // together.
  store.SetInt(PlayerPrefsKey::kFirstShowCross, 1);
  store.SetString(PlayerPrefsKey::kAdsLastShowed, std::to_string(GetEngine().Now().Ticks()));
  if (PromoWindow) PromoWindow->SetActive(true);
  for (pt::Button* button : {PlayBtn.Get(), OkBtn.Get()}) {
    if (!button) continue;
    // Without this, each display would add one more listener and a click would open the earlier
    // apps' links too.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(action);
  }
  CrossDebug("_curPromoSpriteUrl = " + _curPromoSpriteUrl);
  if (PromoImage) PromoImage->sprite = sprite;
  // The next app after the one shown (a stored index outside the list was shown as 0).
  int index = store.GetInt(PlayerPrefsKey::kAdsFullIndex, 0);
  if (index < 0 || index >= _currentDesc->AppsCount) index = 0;
  // Wraps at the end: with 3 apps the index runs 0, 1, 2, 0, and a single app stays at 0. Only the
  // stored value moves; the current picture changes at the next updateUI.
  store.SetInt(PlayerPrefsKey::kAdsFullIndex, index + 1 < _currentDesc->AppsCount ? index + 1 : 0);
}

void CrossPromoController::UpdatePromoSprite() {
  PlayerPrefsKey::MoreCloseTime = GetEngine().GetTime().TimeF();
  // Cleared before the next picture is prepared, so the pop-up cannot open in between. The button
  // hidden below returns through CheckAndLoadImage, and stays hidden when updateUI finds that the
  // apps have all had their turn.
  AdLoaded = false;
  if (PromoButton) PromoButton->SetActive(false);
  StartCoroutine(updateUI(false));
}
