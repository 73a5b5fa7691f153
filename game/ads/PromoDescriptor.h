#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One app of a cross-promotion descriptor.
struct PromoApp {
  std::string AppTitle;  // "name"
  std::string Id;        // "pkg", the store identifier
  std::string IconUrl;   // "icon", the picture's name on the image server
  bool operator==(const PromoApp&) const = default;
};

// The downloaded list of the maker's other apps, shared by the promotion page and the pop-up:
//   {"Version": 3, "games": [{"name": "...", "pkg": "...", "icon": "..."}, ...]}
// Other keys are ignored.
struct PromoDescriptor {
  int32_t Version = 0;
  int32_t AppsCount = 0;
  std::vector<PromoApp> Items;

  // Parses `json`. Text that is not a JSON object, a "Version" that is missing or not a whole
  // 32-bit number, or a "games" that is missing or not an array gives nothing, with the warning
  // `logPrefix` + ": Json parse error" followed by the reason. A "games" element that is not an
  // object, or whose "name", "pkg" or "icon" is missing or not a string, is skipped with a
  // warning naming its place.
  static std::optional<PromoDescriptor> Parse(std::string_view json, std::string_view logPrefix);

  // Diagnostic lines: "Version: 3, AppsCount: 2"; "Title: ..., icon url: ..., id: ...".
  std::string Describe() const;
  static std::string Describe(const PromoApp& app);
};
