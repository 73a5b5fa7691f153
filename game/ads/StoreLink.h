#pragma once
#include <string>
#include <string_view>

namespace pt {
class Settings;
}

// Links to an app's page in the store, built from identifiers that come from downloaded data.
namespace StoreLink {

// RFC 3986 percent-encoding: letters, digits and "-._~" stay, every other byte becomes %XX, so
// an identifier can never add a query key, a fragment or a path to the link.
std::string PercentEncode(std::string_view text);
// "market://details?id=" followed by the encoded identifier (the store app).
std::string Market(std::string_view appId);
// The store's web page: `base` (a setting, such as ".../details?id=") followed by the encoded
// identifier.
std::string Web(std::string_view base, std::string_view appId);

// The setting "storeLinkBase": the store's app-details address up to and including "id=".
inline constexpr const char* kDefaultBase = "https://play.google.com/store/apps/details?id=";
std::string Base(const pt::Settings& settings);
// The store's page of `appId` (Base followed by the encoded identifier).
std::string AppPage(const pt::Settings& settings, std::string_view appId);
// The store's page of this app (its application identifier), for rating and sharing.
std::string ThisApp(const pt::Settings& settings);

}  // namespace StoreLink
