#include "game/ads/StoreLink.h"

namespace StoreLink {

std::string PercentEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char ch : text) {
    const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                       (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == '_' || ch == '~';
    if (plain) {
      out += static_cast<char>(ch);
    } else {
      out += '%';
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

}  // namespace StoreLink
