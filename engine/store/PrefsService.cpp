#include "engine/store/PrefsService.h"

namespace pt {

namespace {

// The dump is JSON text, which must be valid UTF-8; a key or text read from the file may not
// be, so broken bytes are shown as U+FFFD rather than making the dump fail.
std::string ValidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    size_t length = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
    bool ok = length > 0 && i + length <= text.size();
    for (size_t k = 1; ok && k < length; ++k) ok = (byte(i + k) & 0xC0) == 0x80;
    if (ok && length > 1) {
      uint32_t cp = c & (0xFF >> (length + 1));
      for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
      static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= kMin[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (ok) {
      out.append(text, i, length);
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

}  // namespace

PrefsService::PrefsService(Engine& engine)
    : store_(engine.App().PersistentDataPath()), files_(engine.App().PersistentDataPath()) {
  engine.AddStateSection("prefs", [this] { return StateSection(); });
}

nlohmann::json PrefsService::StateSection() const {
  // nlohmann's object keeps keys sorted, and Entries() already comes in key order.
  nlohmann::json out = nlohmann::json::object();
  for (const PrefsStore::Entry& e : store_.Entries()) {
    nlohmann::json value;
    if (const auto* text = std::get_if<std::string>(&e.value))
      value = ValidUtf8(*text);
    else
      std::visit([&value](const auto& v) { value = v; }, e.value);
    out[ValidUtf8(e.key)] = {{"type", PrefsTypeName(e.type())}, {"value", std::move(value)}};
  }
  return out;
}

}  // namespace pt
