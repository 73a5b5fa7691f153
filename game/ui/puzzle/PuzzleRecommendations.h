#pragma once
#include <map>
#include <string>

namespace pt {
class Resources;
}

// The sibling app recommended after each puzzle picture, from assets/puzzle/recommendations.json:
// "rows" of {"key", "id", "name"} (the key is a picture's name) and a "default" {"id", "name"}
// for other pictures. Store identifiers become links with StoreLink::AppPage.
struct PuzzleRecommendations {
  struct App {
    std::string id;    // store identifier
    std::string name;  // display name
  };
  std::map<std::string, App> rows;
  App fallback;

  static constexpr const char* kFile = "puzzle/recommendations.json";

  // Rows that do not fit the form are reported with the file and place and left out; a missing
  // or unreadable file gives an empty table (reported once by the caller's log line).
  static PuzzleRecommendations Load(pt::Resources& resources);
  const App* Find(const std::string& key) const;
};
