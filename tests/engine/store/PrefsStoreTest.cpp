#include "engine/store/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace pt {
namespace {

std::string Db(const std::string& folder) {
  return folder + "/prefs.db";
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Result of SQLite's own full check of a database file.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
  std::string result = "no answer";
  if (sqlite3_step(s) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return result;
}

std::vector<std::string> HostileTexts() {
  // Built one by one: GCC 12 warns falsely about an initializer list holding the long text.
  std::vector<std::string> texts;
  for (const char* t :
       {"", "plain", "it's \"quoted\" `twice`", "100% %s %d %n %%", "'); DROP TABLE prefs; --",
        "?1 :key @v $x", "Ünïcödé 犬 🐕 \u200f", "line\nbreak\ttab\r"})
    texts.emplace_back(t);
  std::string longText(200000, 'x');
  longText.append("end");
  texts.push_back(longText);
  return texts;
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  std::string folder_ = test::TempFolder();
  test::LogCapture log_;
};

// Values written by one store come back exactly from a store opened later on the same file.
TEST_F(PrefsStoreTest, ValuesOfEachTypeComeBackExactlyAfterReopening) {
  const int ints[] = {
      0, 1, -1, 200, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const float floats[] = {0.0f,
                          -0.0f,
                          0.1f,
                          1.0f / 3.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::infinity()};
  std::vector<std::string> texts = HostileTexts();
  {
    PrefsStore store(folder_);
    for (size_t i = 0; i < std::size(ints); ++i)
      EXPECT_TRUE(store.SetInt("i" + std::to_string(i), ints[i]));
    for (size_t i = 0; i < std::size(floats); ++i)
      EXPECT_TRUE(store.SetFloat("f" + std::to_string(i), floats[i]));
    for (size_t i = 0; i < texts.size(); ++i)
      EXPECT_TRUE(store.SetString("s" + std::to_string(i), texts[i]));
    EXPECT_TRUE(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
  }
  PrefsStore store(folder_);
  for (size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(store.GetInt("i" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) {
    float back = store.GetFloat("f" + std::to_string(i), 7.0f);
    EXPECT_EQ(back, floats[i]);
    EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
  }
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(store.GetString("s" + std::to_string(i), "?"), texts[i]);
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 7.0f)));
  EXPECT_TRUE(log_.Errors().empty());
}

// Hostile texts as keys: each is its own key, and none is read as SQL or a format.
TEST_F(PrefsStoreTest, HostileKeysAreStoredAsPlainData) {
  std::vector<std::string> keys = HostileTexts();
  {
    PrefsStore store(folder_);
    for (size_t i = 0; i < keys.size(); ++i)
      ASSERT_TRUE(store.SetInt(keys[i], static_cast<int>(i) + 1));
  }
  PrefsStore store(folder_);
  std::vector<PrefsStore::Entry> entries = store.Entries();
  ASSERT_EQ(entries.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store.HasKey(keys[i]));
    EXPECT_EQ(store.GetInt(keys[i], 0), static_cast<int>(i) + 1);
  }
  EXPECT_FALSE(store.HasKey("plai"));
  EXPECT_FALSE(store.HasKey("%"));
  // Entries come sorted by key bytes.
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
}

// A read under another type than the stored one gives the caller's default; a write of
// another type replaces the value and its type.
TEST_F(PrefsStoreTest, ReadUnderAnotherTypeGivesTheDefault) {
  PrefsStore store(folder_);
  EXPECT_EQ(store.GetInt("MusicValue", 5), 5);
  EXPECT_EQ(store.GetFloat("MusicValue", 1.0f), 1.0f);
  EXPECT_EQ(store.GetString("MusicValue", "d"), "d");
  EXPECT_FALSE(store.HasKey("MusicValue"));

  store.SetFloat("MusicValue", 0.25f);
  EXPECT_TRUE(store.HasKey("MusicValue"));
  EXPECT_EQ(store.GetInt("MusicValue", 5), 5);
  EXPECT_EQ(store.GetString("MusicValue", "d"), "d");
  EXPECT_EQ(store.GetFloat("MusicValue", 1.0f), 0.25f);

  store.SetString("MusicValue", "3");
  EXPECT_EQ(store.GetInt("MusicValue", 5), 5);
  EXPECT_EQ(store.GetFloat("MusicValue", 1.0f), 1.0f);

  store.SetInt("MusicValue", 3);
  EXPECT_EQ(store.GetFloat("MusicValue", 1.0f), 1.0f);
  EXPECT_EQ(store.GetString("MusicValue", "d"), "d");
  EXPECT_EQ(store.GetInt("MusicValue", 5), 3);
  ASSERT_EQ(store.Entries().size(), 1u);
  EXPECT_EQ(store.Entries()[0].type(), PrefsStore::Type::Int);
}

TEST_F(PrefsStoreTest, DeleteOneAndDeleteAllLastAcrossReopening) {
  {
    PrefsStore store(folder_);
    store.SetInt("GameCoins", 500);
    store.SetFloat("SoundValue", 0.5f);
    store.SetString("PuzzleTextureName", "7");
    EXPECT_TRUE(store.DeleteKey("SoundValue"));
    EXPECT_TRUE(store.DeleteKey("NeverWritten"));
  }
  {
    PrefsStore store(folder_);
    EXPECT_FALSE(store.HasKey("SoundValue"));
    EXPECT_EQ(store.GetFloat("SoundValue", 1.0f), 1.0f);
    EXPECT_EQ(store.GetInt("GameCoins", 200), 500);
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Entries().empty());
  }
  PrefsStore store(folder_);
  EXPECT_EQ(store.GetInt("GameCoins", 200), 200);
  EXPECT_EQ(store.GetString("PuzzleTextureName", "1"), "1");
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_TRUE(store.SetInt("GameCoins", 10));
  EXPECT_EQ(store.GetInt("GameCoins", 200), 10);
}

// A child keeps writing and reports each write that returned; it is killed without warning.
// Every write reported as done must be in the file, and the file must be sound.
TEST_F(PrefsStoreTest, WritesSurviveTheProcessBeingKilled) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    PrefsStore store(folder_);
    store.SetString("Name", "Rex");
    for (int i = 1;; ++i) {
      if (!store.SetInt("GameCoins", i)) _exit(1);
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(pipeFds[1]);
  int last = 0, got = 0;
  while (last < 300 && read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
  ASSERT_EQ(kill(child, SIGKILL), 0);
  while (read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_GE(last, 300);

  PrefsStore store(folder_);
  EXPECT_TRUE(store.KeptBadFile().empty());
  EXPECT_GE(store.GetInt("GameCoins", 0), last);
  EXPECT_LE(store.GetInt("GameCoins", 0), last + 1);
  EXPECT_EQ(store.GetString("Name", ""), "Rex");
  EXPECT_EQ(IntegrityCheck(Db(folder_)), "ok");
  EXPECT_TRUE(log_.Errors().empty());
}

struct BadFileCase {
  const char* name;
  void (*make)(const std::string& folder);
};

void MakeGarbage(const std::string& folder) {
  std::string bytes(8192, '\0');
  std::mt19937 random(7);
  for (char& c : bytes) c = static_cast<char>(random());
  WriteBytes(Db(folder), bytes);
  // A stale log beside it must not end up in the new file.
  WriteBytes(Db(folder) + "-wal", "not a log either");
}

void MakeDirectory(const std::string& folder) {
  fs::create_directory(Db(folder));
}

// A real database cut short, as a full disk or a broken copy leaves it.
void MakeTruncated(const std::string& folder) {
  {
    PrefsStore store(folder);
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(500, 'v'));
  }
  fs::resize_file(Db(folder), fs::file_size(Db(folder)) / 3);
}

// A database whose "prefs" table this game did not write.
void MakeForeignTable(const std::string& folder) {
  sqlite3* db = nullptr;
  sqlite3_open(Db(folder).c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs (name, data); INSERT INTO prefs VALUES ('GameCoins', 9)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

class PrefsBadFileTest : public PrefsStoreTest,
                         public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefsBadFileTest, StartsWithDefaultsKeepsTheBadFileAndWritesANewOne) {
  GetParam().make(folder_);
  bool wasFile = fs::is_regular_file(Db(folder_));
  std::string before = wasFile ? ReadBytes(Db(folder_)) : "";
  {
    PrefsStore store(folder_);
    EXPECT_FALSE(store.InMemory());
    EXPECT_EQ(store.GetInt("GameCoins", 200), 200);
    EXPECT_TRUE(store.Entries().empty());
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find(store.KeptBadFile()), std::string::npos) << log_.Errors()[0];

    const std::string kept = store.KeptBadFile();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(fs::path(kept).parent_path(), fs::path(folder_));
    EXPECT_EQ(fs::path(kept).filename().string().rfind("prefs.db.bad-", 0), 0u) << kept;
    if (wasFile)
      EXPECT_TRUE(ReadBytes(kept) == before);
    else
      EXPECT_TRUE(fs::is_directory(kept));

    EXPECT_TRUE(store.SetInt("GameCoins", 42));
  }
  log_.Clear();
  PrefsStore store(folder_);
  EXPECT_EQ(store.GetInt("GameCoins", 200), 42);
  EXPECT_TRUE(store.KeptBadFile().empty());
  EXPECT_TRUE(log_.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsBadFileTest,
                         ::testing::Values(BadFileCase{"Garbage", MakeGarbage},
                                           BadFileCase{"Directory", MakeDirectory},
                                           BadFileCase{"Truncated", MakeTruncated},
                                           BadFileCase{"ForeignTable", MakeForeignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, FirstStartOnAnEmptyFolderIsNotAnError) {
  PrefsStore store(folder_ + "/not/made/yet");
  EXPECT_FALSE(store.InMemory());
  EXPECT_EQ(store.GetInt("GameCoins", 200), 200);
  EXPECT_TRUE(store.SetInt("GameCoins", 1));
  EXPECT_TRUE(fs::is_regular_file(folder_ + "/not/made/yet/prefs.db"));
  EXPECT_TRUE(log_.Errors().empty());
}

// When no file can be made at all the game still runs, on preferences kept in memory.
TEST_F(PrefsStoreTest, UnusableFolderFallsBackToMemory) {
  WriteBytes(folder_ + "/file", "a file, not a folder");
  PrefsStore store(folder_ + "/file");
  EXPECT_TRUE(store.InMemory());
  EXPECT_EQ(log_.Errors().size(), 1u);
  EXPECT_EQ(store.GetInt("GameCoins", 200), 200);
  EXPECT_TRUE(store.SetInt("GameCoins", 3));
  EXPECT_EQ(store.GetInt("GameCoins", 200), 3);
  EXPECT_EQ(ReadBytes(folder_ + "/file"), "a file, not a folder");
}

TEST_F(PrefsStoreTest, TwoStoresOnOneFolderSeeEachOthersWrites) {
  PrefsStore a(folder_), b(folder_);
  a.SetInt("GameCoins", 300);
  EXPECT_EQ(b.GetInt("GameCoins", 200), 300);
  b.SetInt("GameCoins", 250);
  EXPECT_EQ(a.GetInt("GameCoins", 200), 250);
  b.DeleteAll();
  EXPECT_FALSE(a.HasKey("GameCoins"));
  EXPECT_TRUE(log_.Errors().empty());
}

// Two processes writing at the same moment wait for each other's lock instead of failing.
TEST_F(PrefsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 400;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      PrefsStore store(folder_);
      for (int i = 0; i < kWrites; ++i)
        if (!store.SetInt("P" + std::to_string(c) + "_" + std::to_string(i), i)) _exit(1);
      _exit(store.InMemory() ? 2 : 0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  PrefsStore store(folder_);
  EXPECT_EQ(store.Entries().size(), 2u * kWrites);
  EXPECT_EQ(store.GetInt("P1_399", -1), 399);
  EXPECT_EQ(IntegrityCheck(Db(folder_)), "ok");
}

}  // namespace
}  // namespace pt
