/*
 * Gives the promotion tests a loopback server, a temporary data folder and an engine that can be
 * restarted on both. A test sets its routes, files and `hours`, calls Run(), and then looks at
 * preferences, files and opened links. Files stay in the folder from one Run() to the next, while
 * the engine and the static fields start over, which is how a later launch of the game is played
 * out.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/image/ImageCodec.h"
#include "engine/store/PrefsService.h"
#include "game/ads/CrossPromoController.h"
#include "game/ads/MoreAppsHandler.h"
#include "game/state/PlayerPrefsKey.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace promo_test {

// A small PNG of one colour.
inline std::string Png(uint8_t shade = 120, int side = 8) {
  std::vector<uint8_t> bytes;
  std::string error;
  pt::image::EncodePng(pt::image::Filled(side, side, shade, 80, 40), bytes, error);
  return std::string(bytes.begin(), bytes.end());
}

// {"Version": v, "games": [{"name": "App<i>", "pkg": "com.pawtown.app<i>", "icon": icons[i]}]}
inline std::string Descriptor(int version, const std::vector<std::string>& icons) {
  // Made an array explicitly: a default json value is null, so an empty `icons` would give
  // "games": null instead of [].
  nlohmann::json games = nlohmann::json::array();
  for (size_t i = 0; i < icons.size(); ++i)
    games.push_back({{"name", "Game" + std::to_string(i)},
                     {"pkg", "com.pawtown.app" + std::to_string(i)},
                     {"icon", icons[i]}});
  return nlohmann::json{{"Version", version}, {"games", games}}.dump();
}

// Runs of the game on one data folder against a loopback server: each Run() is a fresh
// process as far as the promotion code can tell (its run-time fields start over).
class PromoTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStatics(); }
  void TearDown() override {
    // The engine goes first, so whatever its destruction still does to the static fields is wiped
    // by the reset after it.
    engine.reset();
    ResetStatics();
  }
  // These fields are static and outlive an engine. One left out here would carry its value into
  // the next run or test.
  static void ResetStatics() {
    CrossPromoController::ResetRunTimeFields();
    CrossPromoWindow::main.Reset();
    MoreAppsHandler::ResetRunTimeFields();
    PlayerPrefsKey::ResetRunTimeFields();
  }

  // A fresh engine (a new run of the app) at `now`, with the addresses on the server.
  pt::Engine& Run() { return Run(Today()); }
  pt::Engine& Run(pt::DateTime now) {
    // Without this the old engine would live until the assignment below, and two engines would
    // share one data folder. References taken from the earlier engine end here.
    engine.reset();
    ResetStatics();
    pt::EngineConfig config = pt::test::HeadlessConfig();
    config.assetsPath = pt::test::Fixture("assets");
    config.dataPath = folder;
    engine = std::make_unique<pt::Engine>(config);
    engine->Clock().SetFixedStart(now);
    // Edits a copy of the settings and loads it back, before any frame has run. An icon named
    // "p.png" is then fetched from /image/p.png on the server.
    pt::Json raw = engine->GetSettings().Raw();
    raw["crossPromo"] = {{"pageDescriptorUrl", server.Url("/adsMore.json")},
                         {"popupDescriptorUrl", server.Url("/adsFull.json")},
                         {"imageServer", server.Url("")},
                         {"hours", hours}};
    raw["storeLinkBase"] = "https://store.example/details?id=";
    engine->GetSettings().LoadFromJson(raw);
    return *engine;
  }
  static pt::DateTime Today(int hour = 15) { return {2026, 3, 10, hour, 0, 0, 0}; }
  static pt::DateTime DaysLater(int days, int hour = 15) {
    // A day is 86,400 seconds of 10,000,000 ticks. Adding ticks carries over month ends:
    // DaysLater(1, 9) is nine o'clock on the day after Today().
    return pt::DateTime::FromTicks(Today(hour).Ticks() + days * 864'000'000'000LL);
  }

  pt::PrefsStore& Prefs() { return engine->GetService<pt::PrefsService>().Store(); }
  bool Exists(const std::string& relative) {
    return std::filesystem::exists(std::filesystem::path(folder) / relative);
  }
  // A file that cannot be opened reads as an empty string, so IsJpeg is false for a missing one.
  std::string Read(const std::string& relative) {
    std::ifstream in(std::filesystem::path(folder) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Creates the parent folders and replaces an existing file. It needs no engine, so files can be
  // laid down before the first Run().
  void Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories((std::filesystem::path(folder) / relative).parent_path());
    std::ofstream(std::filesystem::path(folder) / relative, std::ios::binary) << bytes;
  }
  bool IsJpeg(const std::string& relative) { return Read(relative).starts_with("\xFF\xD8"); }
  // Every file in the data folder, sub-folders as "promo/x", without the preferences.
  std::vector<std::string> Files() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder)) {
      if (!e.is_regular_file()) continue;
      std::string rel = std::filesystem::relative(e.path(), folder).string();
      // Matches by prefix, so side files such as "prefs.db-wal" are left out too.
      if (!rel.starts_with("prefs.db")) out.push_back(rel);
    }
    // Directory iteration has no set order; sorting lets a test compare the whole list.
    std::sort(out.begin(), out.end());
    return out;
  }
  const std::vector<std::string>& Links() { return engine->App().OpenedLinks(); }

  pt::test::LoopbackServer server;
  std::string folder = pt::test::TempFolder();
  int hours = 24;
  // Declared last and so destroyed first, while the server and folder it uses still exist. Null
  // until Run(), so Prefs() and Links() need a run first.
  std::unique_ptr<pt::Engine> engine;
};

}  // namespace promo_test
