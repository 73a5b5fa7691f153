/*
 * Fills the list of promoted apps and opens an app's store page when its entry is pressed. Start
 * first adds the items built into the scene, then either rebuilds the list from the descriptor
 * cached in the data folder or, without one, downloads it. A download passes through
 * updateAppShelf, which stores a descriptor of a different version, and ends in updateUI, which
 * loads or fetches the icons. The steps share _currentDesc, and the static _updatesChecked keeps a
 * rebuild from starting another check in the same run.
 */
#include "game/ads/MoreAppsHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PrefsService.h"
#include "game/ads/MoreAppsStaticItems.h"
#include "game/ads/Promo.h"
#include "game/ads/StoreLink.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(MoreAppsHandler);

namespace {
constexpr const char* kLog = "AppShelf";
}

// --- Utils ---------------------------------------------------------------------------------------

pt::DataFolder& MoreAppsHandler::Utils::Folder() {
  return pt::Engine::Current().GetService<pt::PrefsService>().Files();
}

std::string MoreAppsHandler::Utils::GetSettingsFilePath() {
  return Folder().PathOf(kSettingsFile).value_or("");
}

bool MoreAppsHandler::Utils::ConfigFileExists() {
  return Folder().Exists(kSettingsFile);
}

std::string MoreAppsHandler::Utils::GetImagePath(const std::string& name) {
  // An icon is stored under its descriptor name with the extension added, so "abc" becomes
  // "abc.png"; saving and loading must both go through here to meet at the same file.
  return name + ".png";
}

std::string MoreAppsHandler::Utils::GetImagePath(int index) {
  return "MoreAppIcon_" + std::to_string(index) + ".png";
}

pt::SpriteRef MoreAppsHandler::Utils::GetSprite(const std::string& name) {
  return Promo::LoadSprite(Folder(), GetImagePath(name));
}

// --- The component -------------------------------------------------------------------------------

void MoreAppsHandler::Reflect(pt::TypeBuilder<MoreAppsHandler>& t) {
  t.ReadOnly("Instance",
             [](const MoreAppsHandler&, pt::DumpContext& ctx) -> pt::Json {
               return Instance ? ctx.ObjectRef(&Instance->GetGameObject()) : pt::Json();
             })
      .Field("logOn", &MoreAppsHandler::logOn)
      .Field("_moreAppsBtn", &MoreAppsHandler::_moreAppsBtn)
      .Field("_moreAppsPanel", &MoreAppsHandler::_moreAppsPanel)
      .Field("_moreAppsPanel1", &MoreAppsHandler::_moreAppsPanel1)
      .Field("configFileUrl", &MoreAppsHandler::configFileUrl)
      .ReadOnly(
          "_currentDesc",
          [](const MoreAppsHandler& h, pt::DumpContext&) -> pt::Json {
            if (!h._currentDesc) return nullptr;
            pt::Json apps = pt::Json::array();
            for (const auto& a : h._currentDesc->Items)
              apps.push_back({{"AppTitle", a.AppTitle}, {"Id", a.Id}, {"IconUrl", a.IconUrl}});
            return {{"Version", h._currentDesc->Version},
                    {"AppsCount", h._currentDesc->AppsCount},
                    {"Items", apps}};
          })
      .ReadOnly(
          "_updatesChecked",
          [](const MoreAppsHandler&, pt::DumpContext&) -> pt::Json { return _updatesChecked; })
      .Field("link", &MoreAppsHandler::link)
      .Method("ShowMoreApp", &MoreAppsHandler::ShowMoreApp)
      .Method("HideMoreApp", &MoreAppsHandler::HideMoreApp)
      .Method("checkForUpdates", &MoreAppsHandler::checkForUpdates)
      .Method("loadConfig", &MoreAppsHandler::loadConfig)
      .Method("loadStaticItems", &MoreAppsHandler::loadStaticItems)
      .Method("DownloadJsonDescriptor", &MoreAppsHandler::DownloadJsonDescriptor)
      .Method("updateAppShelf", &MoreAppsHandler::updateAppShelf)
      .Method("updateUI", &MoreAppsHandler::updateUI)
      .Method("downloadImage", &MoreAppsHandler::downloadImage)
      .Method("RemoveStaticItems", &MoreAppsHandler::RemoveStaticItems);
}

void MoreAppsHandler::ResetRunTimeFields() {
  // Both fields are static and outlive the component, so a fresh run in the same process would
  // otherwise start with its update check already marked as done.
  Instance = nullptr;
  _updatesChecked = false;
}

void MoreAppsHandler::Awake() {
  Instance = this;
  // An address set on the scene wins; the default is filled in only when none was given.
  if (configFileUrl.empty()) configFileUrl = Promo::PageDescriptorUrl(GetEngine());
}

void MoreAppsHandler::OnDestroy() {
  // A newer handler may have taken over Instance in its Awake, and destroying the older one must
  // not clear it.
  if (Instance.Raw() == this) Instance.Reset();
}

MoreAppsList* MoreAppsHandler::List() const {
  return GetComponent<MoreAppsList>();
}

void MoreAppsHandler::Info(const std::string& line) const {
  if (logOn) pt::Log::Info(line);
}

void MoreAppsHandler::ShowButtonWhenReady() {
  // This only ever switches the button on; Start hides it. It is called after the built-in items
  // are added and again after a rebuild, so the button appears as soon as there is something to
  // list and the gate is open.
  MoreAppsList* list = List();
  if (list && list->Count() > 0 && Promo::GateOpen(GetEngine()) && _moreAppsBtn)
    _moreAppsBtn->SetActive(true);
}

void MoreAppsHandler::Start() {
  if (_moreAppsBtn) _moreAppsBtn->SetActive(false);
  loadStaticItems();
  // With a cache the list is rebuilt first and updateUI decides whether to look for an update;
  // without one the download starts right away.
  if (Utils::ConfigFileExists()) {
    loadConfig();
    StartCoroutine(updateUI(false));
  } else {
    checkForUpdates();
  }
  Info(std::string(kLog) + ": data path: " + Utils::GetSettingsFilePath());
}

void MoreAppsHandler::ShowMoreApp() {
  if (_moreAppsPanel) _moreAppsPanel->SetActive(true);
  if (_moreAppsPanel1) _moreAppsPanel1->SetActive(false);
}

void MoreAppsHandler::HideMoreApp() {
  if (_moreAppsPanel) _moreAppsPanel->SetActive(false);
  if (_moreAppsPanel1) _moreAppsPanel1->SetActive(true);
}

std::optional<MoreAppsHandler::MoreAppsDescriptor> MoreAppsHandler::parseResponse(
    const std::string& json) {
  return PromoDescriptor::Parse(json, kLog);
}

std::function<void()> MoreAppsHandler::getBtnAction(const std::string& id) {
  pt::Handle<MoreAppsHandler> self(this);
  // The id is copied into the action, which lives on in the list entry, and the handle makes a
  // press after the handler is gone do nothing.
  return [self, id] {
    if (!self) return;
    self->link = StoreLink::Market(id);
    self->GetEngine().App().OpenURL(self->link);
  };
}

void MoreAppsHandler::checkForUpdates() {
  // Set before the download ends, so a failed attempt also counts. It also stops the updateUI that
  // follows a first download from checking again.
  _updatesChecked = true;
  StartCoroutine(DownloadJsonDescriptor());
}

void MoreAppsHandler::loadConfig() {
  std::optional<std::string> text = Utils::Folder().Read(Utils::kSettingsFile);
  // A file that cannot be read or parsed leaves no descriptor; updateUI then deletes it.
  _currentDesc = text ? parseResponse(*text) : std::nullopt;
}

void MoreAppsHandler::loadStaticItems() {
  MoreAppsList* list = List();
  if (auto* items = GetComponent<MoreAppsStaticItems>(); items && list) {
    for (const MoreAppsStaticItem& item : items->Android)
      list->Add({item.icon, item.name, getBtnAction(item.id)});
    ShowButtonWhenReady();
    // The items are removed a moment later, once the list has its own copies of their data. The
    // method is given by name, so renaming it means changing this string and its registration in
    // Reflect.
    Invoke("RemoveStaticItems", 0.1);
  }
}

void MoreAppsHandler::RemoveStaticItems() {
  if (auto* items = GetComponent<MoreAppsStaticItems>()) GetEngine().Destroy(items);
}

pt::Routine MoreAppsHandler::DownloadJsonDescriptor() {
  pt::WebRequest request = pt::WebRequest::Get(configFileUrl);
  co_await request;
  // On a failed request the cached descriptor and the list stay as they are.
  if (request.Result() == pt::RequestResult::ConnectionError ||
      request.Result() == pt::RequestResult::ProtocolError) {
    pt::Log::Warning(std::string(kLog) + ": ReelWebRequest error: " + request.Error());
    request.Release();
    co_return;
  }
  Info(std::string(kLog) + ": Descriptor downloaded");
  co_await updateAppShelf(request.Text());
  request.Release();
}

pt::Routine MoreAppsHandler::updateAppShelf(std::string responseJson) {
  // The text is taken by value because this routine can be suspended, and a reference might
  // outlive its string. A reply that does not parse changes nothing in the cache.
  std::optional<MoreAppsDescriptor> desc = parseResponse(responseJson);
  if (!desc) {
    pt::Log::Warning(std::string(kLog) + ": Error parsing downloaded descriptor file");
    co_return;
  }
  bool forceReplace = false;
  if (Utils::ConfigFileExists() && _currentDesc) {
    // Versions are compared for equality only, so a lower number replaces the cache just as a
    // higher one does.
    if (desc->Version == _currentDesc->Version) {
      Info(std::string(kLog) + ": Downloaded version is not new.");
      co_return;
    }
    for (int i = desc->AppsCount; i < _currentDesc->AppsCount; ++i)
      Utils::Folder().Delete(Utils::GetImagePath(i));
    // Makes updateUI fetch every usable icon again, since a new version may have changed a picture
    // while keeping its name.
    forceReplace = true;
  } else {
    Info(std::string(kLog) + ": First time file load");
  }
  // If the descriptor cannot be saved, neither the day of the update nor _currentDesc changes, so
  // memory and cache still agree.
  if (!Utils::Folder().Write(Utils::kSettingsFile, responseJson)) co_return;
  PlayerPrefsKey::Store().SetString(PlayerPrefsKey::kUpdateAdsMoreTime1,
                                    Promo::TodayText(GetEngine()));
  _currentDesc = std::move(desc);
  co_await updateUI(forceReplace);
}

pt::Routine MoreAppsHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    pt::Log::Warning(std::string(kLog) + ": desciptor is NULL");
    // An unreadable cache would block every later start; the next start downloads afresh.
    Utils::Folder().Delete(Utils::kSettingsFile);
    co_return;
  }
  const MoreAppsDescriptor desc = *_currentDesc;  // a download may replace it meanwhile
  // The list is emptied only when the first new icon is ready, so the entries already there
  // survive if no icon can be loaded. With three items of which the first fails, the second clears
  // the list and is added, the third follows, and the list ends with two.
  bool cleared = false;
  for (int i = 0; i < desc.AppsCount; ++i) {
    const AppItem& item = desc.Items[i];
    pt::SpriteRef sprite;
    // A name that is not fit for the cache is neither read nor downloaded, and its item is left
    // out.
    if (Promo::IsCacheName(item.IconUrl)) {
      if (!forceReplace) {
        // A cached icon that does not decode is fetched again (and replaced).
        sprite = Utils::GetSprite(item.IconUrl);
      }
      if (!sprite && Promo::YieldedTrue(co_await downloadImage(i)))
        sprite = Utils::GetSprite(item.IconUrl);
    }
    if (!sprite) {
      pt::Log::Warning(std::string(kLog) + ": Failded to load image");
      continue;
    }
    MoreAppsList* list = List();
    if (!list) continue;
    if (!cleared) {
      list->Clear();
      cleared = true;
    }
    list->Add({sprite, item.AppTitle, getBtnAction(item.Id)});
  }
  ShowButtonWhenReady();
  // A rebuild forced by a new version, or one after a check in this run, ends here; otherwise
  // update and rebuild could call each other without end.
  if (forceReplace || _updatesChecked) co_return;
  auto& store = PlayerPrefsKey::Store();
  // An update already stored today counts as the check for this run. With no stored day, or an
  // earlier one, a new check starts.
  if (store.HasKey(PlayerPrefsKey::kUpdateAdsMoreTime1) &&
      !Promo::BeforeToday(GetEngine(), store.GetString(PlayerPrefsKey::kUpdateAdsMoreTime1),
                          true)) {
    _updatesChecked = true;
    co_return;
  }
  checkForUpdates();
}

pt::Routine MoreAppsHandler::downloadImage(int index) {
  // Item `index` of the descriptor this rebuild started from.
  if (!_currentDesc || index < 0 || index >= _currentDesc->AppsCount) {
    // Each way out yields a bool before it returns, because updateUI reads the yielded value to
    // learn whether the icon can be loaded.
    co_yield false;
    co_return;
  }
  // Copied because _currentDesc may be replaced while the request is waiting.
  const std::string icon = _currentDesc->Items[index].IconUrl;
  pt::WebRequest request = pt::WebRequest::GetImage(Promo::ImageUrl(GetEngine(), icon));
  co_await request;
  // A body that is not a picture fails like a download: nothing is written.
  if (request.Result() != pt::RequestResult::Success || !request.Image()) {
    pt::Log::Info(std::string(kLog) + ": ReelWebRequest error: " + request.Error());
    PlayerPrefsKey::Store().SetInt(PlayerPrefsKey::kAdsFullIndex, 0);
    request.Release();
    co_yield false;
    co_return;
  }
  // The picture is written before Release, while the request still holds it. A failed write yields
  // false, and updateUI then skips the item.
  const bool written =
      Promo::WriteJpeg(Utils::Folder(), Utils::GetImagePath(icon), *request.Image());
  request.Release();
  co_yield written;
}
