/*
 * Supplies the promotion code with its settings, dates and cached pictures. Settings are looked up
 * again at each call and fall back to built-in defaults, so a caller gets a usable value whatever
 * the file holds. Pictures pass through the data folder as encoded bytes: WriteJpeg stores them
 * and LoadSprite decodes them into a sprite that owns its pixels.
 */
#include "game/ads/Promo.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/image/ImageCodec.h"
#include "engine/store/DataFolder.h"
#include "game/ads/StoreLink.h"

namespace Promo {

namespace {

constexpr int kJpegQuality = 90;
constexpr size_t kMaxCacheName = 200;

// Null covers both a missing section and one that is not an object, so callers need a single
// check.
const nlohmann::json* Section(pt::Engine& engine) {
  const auto& raw = engine.GetSettings().Raw();
  if (!raw.is_object()) return nullptr;
  auto it = raw.find("crossPromo");
  return it != raw.end() && it->is_object() ? &*it : nullptr;
}

// A missing key gives the fallback silently; a value of the wrong type gives it with an error in
// the log.
std::string Text(pt::Engine& engine, const char* key, const std::string& fallback) {
  const nlohmann::json* s = Section(engine);
  if (!s || !s->contains(key)) return fallback;
  if (!(*s)[key].is_string()) {
    pt::Log::Error(std::string("settings.json, \"crossPromo\" \"") + key +
                   "\": expected an address; using " + fallback);
    return fallback;
  }
  return (*s)[key].get<std::string>();
}

// ImageUrl adds "/image/" itself, so a setting ending in "/" would otherwise give a double slash.
std::string WithoutTrailingSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

pt::DateTime Midnight(pt::DateTime t) {
  t.hour = t.minute = t.second = t.millisecond = 0;
  return t;
}

}  // namespace

std::string PageDescriptorUrl(pt::Engine& engine) {
  return Text(engine, "pageDescriptorUrl", "https://promo.invalid/adsMore.json");
}

std::string PopupDescriptorUrl(pt::Engine& engine) {
  return Text(engine, "popupDescriptorUrl", "https://promo.invalid/adsFull.json");
}

std::string ImageServer(pt::Engine& engine) {
  return WithoutTrailingSlash(Text(engine, "imageServer", kOfflineServer));
}

int PopupHours(pt::Engine& engine) {
  const nlohmann::json* s = Section(engine);
  if (!s || !s->contains("hours")) return 24;
  const auto& v = (*s)["hours"];
  // Zero is accepted, while 1.5, -1 or "12" gives 24 with an error. The upper limit keeps the
  // value within an int.
  if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 1'000'000)
    return v.get<int>();
  pt::Log::Error(
      "settings.json, \"crossPromo\" \"hours\": expected a whole number of hours; "
      "using 24");
  return 24;
}

std::string ImageUrl(pt::Engine& engine, std::string_view name) {
  return ImageServer(engine) + "/image/" + StoreLink::PercentEncode(name);
}

bool GateOpen(pt::Engine& engine) {
  pt::DateTime opens;
  opens.year = 2022;
  opens.month = 5;
  // The five days are already added here: 12 + 5 = 17.
  opens.day = 17;
  opens.hour = 19;
  return engine.Now().Ticks() >= opens.Ticks();
}

std::string TodayText(pt::Engine& engine) {
  return Midnight(engine.Now()).ToText();
}

bool BeforeToday(pt::Engine& engine, const std::string& stored, bool unreadable) {
  pt::DateTime date;
  if (!pt::DateTime::ParseText(stored, date)) return unreadable;
  // Whole days are compared: a text stored on 05/17 is not before today at 20:00 that day, but is
  // from 05/18 00:00 on.
  return date.Ticks() < Midnight(engine.Now()).Ticks();
}

bool IsCacheName(std::string_view name) {
  // The limit counts bytes, not characters; a 200-byte name with ".png" makes 204.
  return name.size() <= kMaxCacheName && name.find('\\') == std::string_view::npos &&
         pt::DataFolder::IsPlainFileName(name);
}

pt::SpriteRef SpriteFromPicture(const pt::Picture& picture) {
  // The pixels are copied, so the sprite stays valid after the caller's picture is gone, as
  // LoadSprite's local one is on return.
  auto copy = std::make_shared<pt::Picture>();
  copy->width = picture.width;
  copy->height = picture.height;
  copy->rgba = picture.rgba;
  copy->id = pt::Picture::NextId();
  auto sprite = std::make_shared<pt::Sprite>();
  sprite->picture = std::move(copy);
  sprite->pivot = pt::Vec2(0.5f, 0.5f);
  sprite->pixelsPerUnit = 40;
  return sprite;
}

pt::SpriteRef LoadSprite(const pt::DataFolder& folder, std::string_view name) {
  std::optional<std::string> bytes = folder.Read(name);
  if (!bytes) return nullptr;
  pt::Picture picture;
  std::string error;
  // The decoder gets the bytes and not the name, so JPEG data under a ".png" name is no obstacle.
  // A failure is not logged; null is the only sign.
  if (!pt::image::Decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), picture,
                         error))
    return nullptr;
  return SpriteFromPicture(picture);
}

bool WriteJpeg(const pt::DataFolder& folder, std::string_view name, const pt::Picture& picture) {
  std::vector<uint8_t> jpeg;
  std::string error;
  // Encoding finishes in memory before the folder is touched, so a picture that cannot be encoded
  // leaves the earlier file as it was.
  if (!pt::image::EncodeJpeg(picture, kJpegQuality, jpeg, error)) {
    pt::Log::Error("promotion: cannot encode a picture for '" + std::string(name) + "': " + error);
    return false;
  }
  return folder.Write(name,
                      std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
}

bool YieldedTrue(const std::any& last) {
  // The pointer form of any_cast gives null for an empty value or another type instead of
  // throwing, so a yielded int 1 also counts as false.
  const bool* value = std::any_cast<bool>(&last);
  return value && *value;
}

}  // namespace Promo
