/*
 * Loads and saves the built-in app entries, refusing one without a text name and id but accepting
 * one without an icon.
 */
#include "game/ads/MoreAppsStaticItems.h"

PT_REGISTER_COMPONENT(MoreAppsStaticItems);

bool pt::FieldTraits<MoreAppsStaticItem>::Read(const Json& j, MoreAppsStaticItem& out,
                                               LoadContext& ctx, std::string& err) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("id") ||
      !j["id"].is_string()) {
    err = "expected {\"icon\": picture path, \"name\": text, \"id\": text}";
    return false;
  }
  out.name = j["name"].get<std::string>();
  out.id = j["id"].get<std::string>();
  // `out` may hold an earlier value; without the reset, an entry with no "icon" key would keep the
  // old picture.
  out.icon.reset();
  // An icon that cannot be read fails the entry, with name and id already set in `out`.
  if (j.contains("icon")) return FieldTraits<SpriteRef>::Read(j["icon"], out.icon, ctx, err);
  return true;
}

pt::Json pt::FieldTraits<MoreAppsStaticItem>::Write(const MoreAppsStaticItem& item,
                                                    DumpContext& ctx) {
  return {{"icon", FieldTraits<SpriteRef>::Write(item.icon, ctx)},
          {"name", item.name},
          {"id", item.id}};
}

void MoreAppsStaticItems::Reflect(pt::TypeBuilder<MoreAppsStaticItems>& t) {
  t.Field("Android", &MoreAppsStaticItems::Android);
}
