/*
 * Runs two headless engines in turn to pin down how long the persistent data folder lives: one the
 * engine made itself goes when the engine is destroyed, while one named in the config stays, files
 * included.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "saved";
}

TEST(DataFolderTest, TemporaryFolderIsRemovedWithTheEngineAndAGivenOneIsKept) {
  std::string made;
  {
    Engine engine{HeadlessConfig()};
    made = engine.App().PersistentDataPath();
    ASSERT_TRUE(fs::is_directory(made));
    EXPECT_NE(fs::path(made).filename().string().find("pawtown-data-"), std::string::npos);
    // A file several folders deep makes the check cover recursive removal, since a plain remove
    // fails on a folder that is not empty.
    WriteFile(fs::path(made) / "SoundCache" / "v1" / "Audio" / "Bark.wav");
  }
  EXPECT_FALSE(fs::exists(made)) << made;

  std::string given = TempFolder();
  {
    EngineConfig config = HeadlessConfig();
    config.dataPath = given;
    Engine engine{config};
    WriteFile(fs::path(given) / "prefs.db");
  }
  EXPECT_TRUE(fs::exists(fs::path(given) / "prefs.db"));
  fs::remove_all(given);
}

}  // namespace
}  // namespace pt::test
