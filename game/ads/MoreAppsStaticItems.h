#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"

// One app shown on the promotion page before (or without) a download.
struct MoreAppsStaticItem {
  pt::SpriteRef icon;
  std::string name;
  std::string id;  // the store identifier
};

template <>
struct pt::FieldTraits<MoreAppsStaticItem> {
  static bool Read(const Json& j, MoreAppsStaticItem& out, LoadContext& ctx, std::string& err);
  static Json Write(const MoreAppsStaticItem& item, DumpContext& ctx);
};

// The promotion page's built-in apps, by platform; the page reads `Android`:
//   "Android": [{"icon": "sprites/Promo/Cats.png", "name": "Cat Town", "id": "com.pawtown.cats"}]
class MoreAppsStaticItems : public pt::Component {
 public:
  std::vector<MoreAppsStaticItem> Android;
  static void Reflect(pt::TypeBuilder<MoreAppsStaticItems>& t);
};
