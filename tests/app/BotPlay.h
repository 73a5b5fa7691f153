#pragma once
// The bot's pieces: its input script, what a state dump tells it, the steps a leg is made of,
// and the steps every leg shares (the way in from boot, the town, the way out).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace pt::test::bot {

using Json = nlohmann::json;

// The bot's input, built step by step.
struct Script {
  std::vector<Json> lines;
  void At(int frame, Json line) {
    line["frame"] = frame;
    lines.push_back(std::move(line));
  }
  void Click(int frame, const std::string& path) { At(frame, {{"click", path}}); }
  void Stick(int frame, float x, float y) { At(frame, {{"stick", {x, y}}}); }
  // A short press of an action button (4: the context action, ride or leave).
  void Press(int frame, int button) {
    At(frame, {{"button", button}, {"down", true}});
    At(frame + 1, {{"button", button}, {"down", false}});
  }
  std::string Text() const {
    std::string out;
    for (const Json& l : lines) out += l.dump() + "\n";
    return out;
  }
};

// What one state dump tells the bot.
struct Dump {
  Json json;
  std::string Scene() const { return json.value("activeScene", ""); }
  int Pref(const std::string& key, int absent) const {
    const Json& p = json["prefs"];
    return p.contains(key) ? p[key]["value"].get<int>() : absent;
  }
  float PrefFloat(const std::string& key, float absent) const {
    const Json& p = json["prefs"];
    return p.contains(key) ? p[key]["value"].get<float>() : absent;
  }
  int Coins() const { return Pref("GameCoins", 200); }
  // The experience towards the next level (a first launch starts with 1).
  float Exp() const { return PrefFloat("PlayerCurrentExp", 1); }
  bool Has(const std::string& key) const { return json["prefs"].contains(key); }
  std::string Quest(const std::string& id) const {
    const Json& q = json["quests"];
    return q.contains(id) ? q[id].value("state", "") : "";
  }
  const Json* Object(const std::string& path) const {
    for (const Json& o : json["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  bool Active(const std::string& path) const {
    const Json* o = Object(path);
    return o && (*o)["active"].get<bool>();
  }
  // The dog, wherever it rides (its path changes while a vehicle carries it).
  const Json* Dog() const {
    for (const Json& o : json["objects"])
      if (o["tag"] == "Player" && o["active"].get<bool>()) return &o;
    return nullptr;
  }
  static float Distance(const Json& a, const Json& b) {
    float dx = a["position"][0].get<float>() - b["position"][0].get<float>();
    float dz = a["position"][2].get<float>() - b["position"][2].get<float>();
    return std::hypot(dx, dz);
  }
  // A field of a component of the object at `path` (null when there is none).
  Json Field(const std::string& path, const std::string& type, const std::string& field) const {
    if (const Json* o = Object(path))
      for (const Json& c : (*o)["components"])
        if (c["type"] == type && c["fields"].contains(field)) return c["fields"][field];
    return nullptr;
  }
  // Full-screen adverts shown on either network so far.
  int AdvertsShown() const {
    int n = 0;
    for (const char* network : {"primary", "video"})
      if (json["adNetworks"].contains(network))
        for (const auto& [kind, count] : json["adNetworks"][network]["shows"].items())
          n += count.get<int>();
    return n;
  }
};

struct Step {
  const char* name;
  // Adds the step's input from frame `start`; returns the frame the step ends on.
  std::function<int(Script&, int start)> play;
  // What the game shows after the step (`before`: after the step before, empty for the first).
  std::function<void(const Dump& now, const Dump& before, bool adsFill)> check;
};

// One run of the game: a saved game to start from (the prefs of a recording's head; null for
// a first launch) and the steps played in it.
struct Leg {
  const char* name;
  Json prefs;
  std::vector<Step> steps;
};

// Taps whatever closes a full-screen advert (Skip, then Close), now and then for seven seconds:
// the player gets past an advert when there is one; without one the taps find nothing.
inline void CloseAdverts(Script& s, int from) {
  for (int f = from + 95; f < from + 215; f += 20) {
    s.Click(f, "AdNetworks/FullScreen/Skip");
    s.Click(f + 10, "AdNetworks/FullScreen/Close");
  }
}

// Boot and the loading screen lead to the menu, which shows the saved game's coins.
inline Step ToTheMenu(int coins) {
  return {"boot and the loading screen lead to the menu",
          [](Script&, int start) { return start + 40; },
          [coins](const Dump& now, const Dump&, bool) {
            EXPECT_EQ(now.Scene(), "GameScene");
            EXPECT_EQ(now.Coins(), coins);
          }};
}

inline Step PlayTheTown() {
  return {"Play leads through the loading screen to the town",
          [](Script& s, int start) {
            s.Click(start, "Canvas/PlayButton");
            return start + 40;
          },
          [](const Dump& now, const Dump&, bool) {
            EXPECT_EQ(now.Scene(), "Town");
            EXPECT_NE(now.Object("Spawn/Animal"), nullptr);
            EXPECT_NE(now.Object("Spawn/UI/MainPanel/PauseButton"), nullptr);
          }};
}

// Pause, then the pause card's Menu, past an advert when one fills. Leaving the town saves
// its quests and keeps the coins; `saved` adds what this leg's visit must have saved.
inline Step BackToTheMenu(std::function<void(const Dump& now)> saved) {
  return {"pause, then back to the menu (past an advert when one fills)",
          [](Script& s, int start) {
            s.Click(start, "Spawn/UI/MainPanel/PauseButton");
            s.Click(start + 5, "Spawn/UI/PausePanel/Card/Menu");
            CloseAdverts(s, start + 5);
            return start + 260;
          },
          [saved](const Dump& now, const Dump& before, bool adsFill) {
            EXPECT_EQ(now.Scene(), "GameScene");
            if (adsFill)
              EXPECT_GT(now.AdvertsShown(), before.AdvertsShown());
            else
              EXPECT_EQ(now.AdvertsShown(), 0);
            EXPECT_EQ(now.Coins(), before.Coins());
            saved(now);
          }};
}

inline Step Quit() {
  return {"the game quits",
          [](Script& s, int start) {
            s.At(start, {{"app", "quit"}});
            return start + 30;
          },
          [](const Dump& now, const Dump& before, bool) {
            EXPECT_EQ(now.json["frame"].get<int>(), before.json["frame"].get<int>() + 1);
          }};
}

// A saved game: {{"GameCoins", 225}} becomes the head's typed entries.
inline Json SavedGame(const std::vector<std::pair<std::string, Json>>& values) {
  Json prefs = Json::object();
  for (const auto& [key, value] : values)
    prefs[key] = {{"type", value.is_number_float() ? "float"
                           : value.is_string()     ? "string"
                                                   : "int"},
                  {"value", value}};
  return prefs;
}

}  // namespace pt::test::bot
