/*
 * Builds store links as plain strings. The identifier goes through PercentEncode in both link
 * forms; for web links the part before it comes from the settings, or from the built-in default.
 */
#include "game/ads/StoreLink.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace StoreLink {

std::string PercentEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so a byte of 0x80 or more shifts to 8..15 and not to a negative index.
  for (unsigned char ch : text) {
    const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                       (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == '_' || ch == '~';
    if (plain) {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      // The high four bits come first: '&' is 0x26 and becomes %26.
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    }
  }
  return out;
}

std::string Market(std::string_view appId) {
  return "market://details?id=" + PercentEncode(appId);
}

std::string Web(std::string_view base, std::string_view appId) {
  return std::string(base) + PercentEncode(appId);
}

std::string Base(const pt::Settings& settings) {
  const auto& raw = settings.Raw();
  auto it = raw.find("storeLinkBase");
  if (it == raw.end()) return kDefaultBase;
  // The kind is tested before the text is read, as get would throw on a value that is not text.
  if (!it->is_string() || it->get<std::string>().empty()) {
    pt::Log::Warning("settings: \"storeLinkBase\" must be a non-empty text; using " +
                     std::string(kDefaultBase));
    return kDefaultBase;
  }
  return it->get<std::string>();
}

std::string AppPage(const pt::Settings& settings, std::string_view appId) {
  return Web(Base(settings), appId);
}

std::string ThisApp(const pt::Settings& settings) {
  return AppPage(settings, settings.ApplicationIdentifier());
}

}  // namespace StoreLink
