/*
 * Exercises DataFolder on a real folder: bytes go in and out under plain file names, and other
 * names or those of the preferences database are refused. Each test gets a new fixture whose
 * DataFolder works in a subfolder of a temporary root, so a test can put a file outside it and see
 * that it survives. Results are checked through the class, on disk and by counting captured
 * errors, since a refusal is logged but a merely absent file is not.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace pt {
namespace {

// Sorted because directory iteration has no set order; 'M' is below 'a', so "MoreAppIcon_0.png"
// comes before "adsMore.json".
std::vector<std::string> FolderListing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class DataFolderTest : public ::testing::Test {
 protected:
  // Declaration order matters: folder_ is built from root_, and files_ from folder_.
  std::string root_ = test::TempFolder();
  std::string folder_ = root_ + "/data";
  DataFolder files_{folder_};
  test::LogCapture log_;
};

TEST_F(DataFolderTest, WriteReadExistsDeleteRoundTrip) {
  // The explicit length of 11 keeps both zero bytes; without it the string would stop after three
  // bytes.
  const std::string bytes("\xff\xd8\xff\0JPEG\0\n\r", 11);
  EXPECT_FALSE(files_.Exists("MoreAppIcon_0.png"));
  EXPECT_FALSE(files_.Read("MoreAppIcon_0.png").has_value());
  ASSERT_TRUE(files_.Write("MoreAppIcon_0.png", bytes));
  EXPECT_TRUE(files_.Exists("MoreAppIcon_0.png"));
  EXPECT_EQ(files_.Read("MoreAppIcon_0.png"), bytes);
  EXPECT_EQ(files_.PathOf("MoreAppIcon_0.png"), folder_ + "/MoreAppIcon_0.png");

  // A shorter write replaces the whole file, and leaves no temporary file behind.
  ASSERT_TRUE(files_.Write("MoreAppIcon_0.png", "x"));
  EXPECT_EQ(files_.Read("MoreAppIcon_0.png"), "x");
  ASSERT_TRUE(files_.Write("adsMore.json", ""));
  // An empty file reads as an empty string, while a missing one gives no value.
  EXPECT_EQ(files_.Read("adsMore.json"), "");
  EXPECT_EQ(FolderListing(folder_),
            (std::vector<std::string>{"MoreAppIcon_0.png", "adsMore.json"}));

  EXPECT_TRUE(files_.Delete("MoreAppIcon_0.png"));
  EXPECT_FALSE(files_.Exists("MoreAppIcon_0.png"));
  // Deleting a file that is already gone counts as success.
  EXPECT_TRUE(files_.Delete("MoreAppIcon_0.png"));
  EXPECT_TRUE(log_.Errors().empty());
}

// Names come from downloaded data: anything but a plain file name is refused, and nothing
// outside the folder (nor the preferences database inside it) is touched.
TEST_F(DataFolderTest, RefusesNamesThatAreNotPlainFileNames) {
  // Made up front because the refused writes cannot be relied on to create it, and listing a
  // missing folder throws.
  fs::create_directories(folder_);
  std::ofstream(root_ + "/outside") << "keep";
  const std::string refused[] = {"",
                                 ".",
                                 "..",
                                 "../outside",
                                 "sub/file",
                                 "/etc/passwd",
                                 "icon/",
                                 std::string("icon\0.png", 9),
                                 "prefs.db",
                                 "prefs.db-wal",
                                 "prefs.db-shm"};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    log_.Clear();
    EXPECT_FALSE(DataFolder::IsPlainFileName(name));
    EXPECT_FALSE(files_.PathOf(name).has_value());
    EXPECT_FALSE(files_.Write(name, "evil"));
    EXPECT_FALSE(files_.Read(name).has_value());
    EXPECT_FALSE(files_.Exists(name));
    EXPECT_FALSE(files_.Delete(name));
    // One error for each of the five calls on files_; the static name check adds none.
    EXPECT_EQ(log_.Errors().size(), 5u);
  }
  EXPECT_TRUE(FolderListing(folder_).empty());
  std::ifstream in(root_ + "/outside");
  std::string content;
  in >> content;
  EXPECT_EQ(content, "keep");

  for (const char* name : {"adsFull.json", "..icon", "icon..png", "a b.png", "犬.png", ".hidden"}) {
    EXPECT_TRUE(DataFolder::IsPlainFileName(name)) << name;
    EXPECT_TRUE(files_.Write(name, name)) << name;
    EXPECT_EQ(files_.Read(name), name);
  }
}

// A write that cannot finish leaves the old state and no temporary file.
TEST_F(DataFolderTest, FailedWriteLeavesNoTrace) {
  // A directory already holds the target name, so the write cannot put its file there.
  fs::create_directories(folder_ + "/taken");
  EXPECT_FALSE(files_.Write("taken", "bytes"));
  EXPECT_EQ(log_.Errors().size(), 1u);
  EXPECT_TRUE(fs::is_directory(folder_ + "/taken"));
  EXPECT_FALSE(files_.Exists("taken"));
  EXPECT_EQ(FolderListing(folder_), std::vector<std::string>{"taken"});
}

TEST_F(DataFolderTest, NoFolderIsAnError) {
  DataFolder none("");
  EXPECT_FALSE(none.Write("adsMore.json", "{}"));
  EXPECT_FALSE(none.Exists("adsMore.json"));
  EXPECT_EQ(log_.Errors().size(), 2u);
}

}  // namespace
}  // namespace pt
