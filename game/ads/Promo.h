#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/WallClock.h"
#include "engine/image/Picture.h"
#include "engine/ui/Sprite.h"

namespace pt {
class Engine;
class DataFolder;
}  // namespace pt

// What the promotion page, the pop-up and the more-games panel share: their settings, the
// moment promotion starts, the dates their caches keep, cache names and cached pictures.
namespace Promo {

// --- Settings (section "crossPromo" of settings.json; "--setting" overrides them) -----------
// The offline defaults point at the reserved name "promo.invalid", which never resolves.
inline constexpr const char* kOfflineServer = "https://promo.invalid";
std::string PageDescriptorUrl(pt::Engine& engine);   // "pageDescriptorUrl"
std::string PopupDescriptorUrl(pt::Engine& engine);  // "popupDescriptorUrl"
std::string ImageServer(pt::Engine& engine);         // "imageServer"
int PopupHours(pt::Engine& engine);                  // "hours", 24
// The image server's address of a picture: server + "/image/" + the encoded name.
std::string ImageUrl(pt::Engine& engine, std::string_view name);

// --- Time -------------------------------------------------------------------------------------
// Promotion shows from 12 May 2022, 19:00 local time plus five days, checked at each use.
bool GateOpen(pt::Engine& engine);
// Today at midnight in the stored text form ("05/17/2022 12:00:00 AM").
std::string TodayText(pt::Engine& engine);
// Whether a stored date text is before today's midnight; `unreadable` answers for text that
// is not a date.
bool BeforeToday(pt::Engine& engine, const std::string& stored, bool unreadable);

// --- Cache names and pictures -----------------------------------------------------------------
// Whether a name from a descriptor may name a cache file: a plain file name (no separator of
// either kind, NUL, "." or "..", not empty) of at most 200 bytes, so suffixes still fit.
bool IsCacheName(std::string_view name);
// A copy of the picture as a sprite over all of it, pivot at the centre, 40 pixels per unit.
pt::SpriteRef SpriteFromPicture(const pt::Picture& picture);
// The cached picture `name` as a sprite; null when absent or when it does not decode.
pt::SpriteRef LoadSprite(const pt::DataFolder& folder, std::string_view name);
// Encodes the picture as JPEG and replaces `name` with it; false when nothing was written.
bool WriteJpeg(const pt::DataFolder& folder, std::string_view name, const pt::Picture& picture);
// The last value a routine yielded, read as a bool (false when it yielded none).
bool YieldedTrue(const std::any& last);

}  // namespace Promo
