/*
 * Draws three apps at start, one from each part of the list, and keeps their indices in
 * currentApp, so that a later tap opens the same app the slot shows. Start fills that vector and
 * ClickMoreApp looks the touched slot up in it.
 */
#include "game/ads/MoreGame.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/ads/StoreLink.h"

PT_REGISTER_COMPONENT(MoreGame);

bool pt::FieldTraits<AppInfo>::Read(const Json& j, AppInfo& out, LoadContext& ctx,
                                    std::string& err) {
  if (!j.is_object() || !j.contains("app_identi") || !j["app_identi"].is_string()) {
    err = "expected {\"app_name\": text, \"app_icon\": picture path, \"app_identi\": text}";
    return false;
  }
  out.app_identi = j["app_identi"].get<std::string>();
  out.app_name = j.contains("app_name") && j["app_name"].is_string()
                     ? j["app_name"].get<std::string>()
                     : std::string();
  out.app_icon.reset();
  if (j.contains("app_icon"))
    return FieldTraits<SpriteRef>::Read(j["app_icon"], out.app_icon, ctx, err);
  return true;
}

pt::Json pt::FieldTraits<AppInfo>::Write(const AppInfo& info, DumpContext& ctx) {
  return {{"app_name", info.app_name},
          {"app_icon", FieldTraits<SpriteRef>::Write(info.app_icon, ctx)},
          {"app_identi", info.app_identi}};
}

void MoreGame::Reflect(pt::TypeBuilder<MoreGame>& t) {
  t.Field("applist", &MoreGame::applist)
      .Field("currentApp", &MoreGame::currentApp)
      .Field("iconImage", &MoreGame::iconImage)
      .Field("iconTitle", &MoreGame::iconTitle)
      .Method("ClickMoreApp", &MoreGame::ClickMoreApp);
}

void MoreGame::Start() {
  const int n = static_cast<int>(applist.size());
  // Nothing to advertise: the slots stay as the scene made them.
  if (n == 0) return;
  // The division rounds down and the last part takes the remainder: with 8 apps t is 2, and the
  // draws come from 0-1, 2-3 and 4-7.
  const int t = n / 3;
  pt::Random& random = GetEngine().GetRandom();
  currentApp.push_back(random.Range(0, t));
  currentApp.push_back(random.Range(t, 2 * t));
  currentApp.push_back(random.Range(2 * t, n));
  // The draws do not depend on the scene's slots; a row with fewer images shows just the first of
  // them.
  const size_t slots = std::min<size_t>(iconImage.size(), currentApp.size());
  for (size_t i = 0; i < slots; ++i) {
    const AppInfo& app = applist[currentApp[i]];
    if (iconImage[i]) iconImage[i]->sprite = app.app_icon;
    // The titles may be fewer than the images; a slot without one still gets its icon.
    if (i < iconTitle.size() && iconTitle[i]) iconTitle[i]->SetText(app.app_name);
  }
}

void MoreGame::ClickMoreApp(int _index) {
  if (_index < 0 || _index >= static_cast<int>(currentApp.size())) return;
  const int app = currentApp[_index];
  // currentApp and applist are separate fields, so the stored index is checked against the list
  // again before use.
  if (app < 0 || app >= static_cast<int>(applist.size())) return;
  GetEngine().App().OpenURL(StoreLink::Market(applist[app].app_identi));
}
