#pragma once
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/ui/Sprite.h"

// One app the more-games panel can advertise (scene data):
//   {"app_name": "Cat Town", "app_icon": "sprites/Promo/CatTown.png", "app_identi":
//   "com.pawtown.cats"}
struct AppInfo {
  std::string app_name;  // shown under the icon
  pt::SpriteRef app_icon;
  std::string app_identi;  // the store identifier
};

template <>
struct pt::FieldTraits<AppInfo> {
  static bool Read(const Json& j, AppInfo& out, LoadContext& ctx, std::string& err);
  static Json Write(const AppInfo& info, DumpContext& ctx);
};
