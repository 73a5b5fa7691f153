/*
 * Checks that PrefsService gives an engine one preference store and one file area, both in the
 * configured data folder, and that both outlive the engine. It also pins the exact text of the
 * "prefs" section in the state dump. The tests write through the store and read the result back
 * through a second engine or the dump.
 */
#include "engine/store/PrefsService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/StateDump.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

// Gives a JSON null when no such section is registered, which differs from the "{}" of an empty
// store.
nlohmann::json PrefsSection(Engine& engine) {
  for (auto& [key, writer] : engine.StateSections())
    if (key == "prefs") return writer();
  return nullptr;
}

TEST(PrefsServiceTest, KeepsPreferencesInTheDataFolderAcrossEngines) {
  EngineConfig config = test::HeadlessConfig();
  config.dataPath = test::TempFolder();
  {
    // The scope destroys the first engine before the second one opens the same folder.
    Engine engine(config);
    PrefsService& prefs = engine.GetService<PrefsService>();
    EXPECT_EQ(&prefs, &engine.GetService<PrefsService>());
    EXPECT_EQ(prefs.Store().FilePath(), config.dataPath + "/prefs.db");
    prefs.Store().SetInt("GameCoins", 350);
    EXPECT_TRUE(prefs.Files().Write("adsMore.json", "{}"));
  }
  Engine engine(config);
  PrefsService& prefs = engine.GetService<PrefsService>();
  EXPECT_EQ(prefs.Store().GetInt("GameCoins", 200), 350);
  EXPECT_EQ(prefs.Files().Read("adsMore.json"), "{}");
}

// Every key with its type and value, in key order, so the same store dumps the same bytes.
TEST(PrefsServiceTest, StateDumpListsEveryKeyWithItsType) {
  EngineConfig config = test::HeadlessConfig();
  config.dataPath = test::TempFolder();
  Engine engine(config);
  PrefsStore& store = engine.GetService<PrefsService>().Store();
  store.SetString("PuzzleTextureName", "3");
  store.SetInt("GameCoins", 200);
  store.SetFloat("MusicValue", 0.5f);
  // The literal is split so that the 'b' is not read as part of the hex escape. The lone 0xFF is
  // not valid UTF-8 and comes out as U+FFFD, the bytes EF BF BD.
  store.SetString("Broken", std::string("a\xff"
                                        "b"));
  EXPECT_EQ(PrefsSection(engine).dump(),
            "{\"Broken\":{\"type\":\"string\",\"value\":\"a\xEF\xBF\xBD"
            "b\"},"
            R"("GameCoins":{"type":"int","value":200},)"
            R"("MusicValue":{"type":"float","value":0.5},)"
            R"("PuzzleTextureName":{"type":"string","value":"3"}})");
  EXPECT_EQ(DumpState(engine)["prefs"], PrefsSection(engine));

  store.DeleteAll();
  EXPECT_EQ(PrefsSection(engine).dump(), "{}");
}

}  // namespace
}  // namespace pt
