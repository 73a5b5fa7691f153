#include "engine/store/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <pthread.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <thread>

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

// --- Saves that cannot be opened for writing ------------------------------------------------

// What a store opened under some condition saw, reported by the child process that opened it.
struct OpenReport {
  bool inMemory = false, readOnly = false;
  int coins = -1, level = -1, errors = -1;
  std::string kept;
  std::string Text() const {
    return "inMemory=" + std::to_string(inMemory) + " readOnly=" + std::to_string(readOnly) +
           " coins=" + std::to_string(coins) + " level=" + std::to_string(level) +
           " errors=" + std::to_string(errors) + " kept='" + kept + "'";
  }
};

// Runs `condition` then opens a store in a child process (so file modes bind when the tests run
// as root, and limits and permissions stay out of this process). The child also writes to the
// store it got, which must never reach a file that could not be opened for writing.
OpenReport OpenInChild(const std::string& folder, void (*condition)(const std::string&)) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    test::LogCapture log;
    condition(folder);
    OpenReport r;
    {
      PrefsStore store(folder);
      r.inMemory = store.InMemory();
      r.readOnly = !store.ReadOnlyFile().empty();
      r.coins = store.GetInt("GameCoins", 200);
      r.level = store.GetInt("PlayerLevel", 1);
      r.kept = store.KeptBadFile();
      store.SetInt("GameCoins", 1);
    }
    r.errors = static_cast<int>(log.Errors().size());
    std::string text = r.Text();
    if (write(fds[1], text.data(), text.size()) < 0) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  OpenReport r;
  r.kept = text;  // the whole report, compared as text
  return r;
}

// Gives the folder to an unprivileged user and becomes that user, so that modes bind.
void BecomeUnprivileged(const std::string& folder) {
  if (geteuid() != 0) return;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (chown(e.path().c_str(), 65534, 65534) != 0) _exit(4);
  if (chown(folder.c_str(), 65534, 65534) != 0) _exit(4);
  if (setgid(65534) != 0 || setuid(65534) != 0) _exit(4);
}

void ReadOnlyFile(const std::string& folder) {
  BecomeUnprivileged(folder);
  chmod(Db(folder).c_str(), 0444);
}

void ReadOnlyFolder(const std::string& folder) {
  BecomeUnprivileged(folder);
  chmod(folder.c_str(), 0555);
}

void ReadOnlyFileAndFolder(const std::string& folder) {
  BecomeUnprivileged(folder);
  chmod(Db(folder).c_str(), 0444);
  chmod(folder.c_str(), 0555);
}

// No file handle can be opened: every number below the limit is taken.
void NoFileHandles(const std::string&) {
  int lowestFree = open("/dev/null", O_RDONLY);
  close(lowestFree);
  rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
  // Only the soft limit, so the test can raise it again.
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(lowestFree);
  setrlimit(RLIMIT_NOFILE, &limit);
}

// Handles run out for a moment only: they come back while the store is still retrying.
// A plain POSIX thread: this runs in a forked child with no file handles left, where the
// sanitizers' checks of std::thread's internal state object misfire.
rlimit handlesBefore{};

void* RaiseHandleLimitSoon(void*) {
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  setrlimit(RLIMIT_NOFILE, &handlesBefore);
  return nullptr;
}

void FileHandlesBackSoon(const std::string& folder) {
  getrlimit(RLIMIT_NOFILE, &handlesBefore);
  NoFileHandles(folder);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, &RaiseHandleLimitSoon, nullptr) != 0) _exit(5);
  pthread_detach(thread);
}

struct UnwritableCase {
  const char* name;
  void (*condition)(const std::string&);
  const char* expected;  // what the child's store saw
};

class PrefsUnwritableTest : public PrefsStoreTest,
                            public ::testing::WithParamInterface<UnwritableCase> {};

// A valid save is never moved aside or changed: a file that cannot be written is played from
// memory with its values; one that cannot be opened at all leaves the file as it was.
TEST_P(PrefsUnwritableTest, TheSaveStaysWhereItIsWithItsValues) {
  {
    PrefsStore store(folder_);
    store.SetInt("GameCoins", 500);
    store.SetInt("PlayerLevel", 10);
  }
  std::string before = ReadBytes(Db(folder_));
  OpenReport got = OpenInChild(folder_, GetParam().condition);
  EXPECT_EQ(got.kept, GetParam().expected);

  chmod(folder_.c_str(), 0755);
  chmod(Db(folder_).c_str(), 0644);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename());
  for (const std::string& name : names) EXPECT_EQ(name.find(".bad-"), std::string::npos) << name;
  PrefsStore store(folder_);
  bool retried = std::string(GetParam().name) == "HandlesBackSoon";
  EXPECT_EQ(store.GetInt("GameCoins", 200), retried ? 1 : 500);
  EXPECT_EQ(store.GetInt("PlayerLevel", 1), 10);
  if (!retried) {
    EXPECT_EQ(ReadBytes(Db(folder_)), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, PrefsUnwritableTest,
    ::testing::Values(UnwritableCase{"ReadOnlyFile", ReadOnlyFile,
                                     "inMemory=1 readOnly=1 coins=500 level=10 errors=1 kept=''"},
                      UnwritableCase{"ReadOnlyFolder", ReadOnlyFolder,
                                     "inMemory=1 readOnly=1 coins=500 level=10 errors=1 kept=''"},
                      UnwritableCase{"ReadOnlyFileAndFolder", ReadOnlyFileAndFolder,
                                     "inMemory=1 readOnly=1 coins=500 level=10 errors=1 kept=''"},
                      UnwritableCase{"NoFileHandles", NoFileHandles,
                                     "inMemory=1 readOnly=0 coins=200 level=1 errors=1 kept=''"},
                      UnwritableCase{"HandlesBackSoon", FileHandlesBackSoon,
                                     "inMemory=0 readOnly=0 coins=500 level=10 errors=0 kept=''"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Groups of writes -----------------------------------------------------------------------

TEST_F(PrefsStoreTest, AGroupOfWritesIsOneCommitSeenInsideAndAfter) {
  PrefsStore store(folder_);
  PrefsStore other(folder_);
  {
    PrefsStore::Transaction group(store);
    store.SetInt("PlayerLevel", 2);
    {
      PrefsStore::Transaction inner(store);  // joins the outer group
      store.SetFloat("PlayerCurrentExp", 5.0f);
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(store.GetInt("PlayerLevel", 1), 2);
    EXPECT_EQ(store.GetFloat("PlayerCurrentExp", 1.0f), 5.0f);
    // Another connection sees nothing of the group before it is committed.
    EXPECT_EQ(other.GetInt("PlayerLevel", 1), 1);
    EXPECT_EQ(other.GetFloat("PlayerCurrentExp", 1.0f), 1.0f);
    EXPECT_TRUE(group.Commit());
  }
  EXPECT_EQ(other.GetInt("PlayerLevel", 1), 2);
  EXPECT_EQ(other.GetFloat("PlayerCurrentExp", 1.0f), 5.0f);
  EXPECT_TRUE(log_.Errors().empty());
}

// A process killed in the middle of a group (between its two writes, as a debugger stop would
// leave it) keeps neither write; one killed while committing groups in a loop keeps whole
// groups only.
TEST_F(PrefsStoreTest, AKillInsideAGroupKeepsNoneOfItsWrites) {
  {
    PrefsStore store(folder_);
    store.SetInt("PlayerLevel", 10);
    store.SetFloat("PlayerCurrentExp", 501.0f);
  }
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    PrefsStore store(folder_);
    PrefsStore::Transaction group(store);
    store.SetInt("PlayerLevel", 11);
    char ready = 1;
    if (write(fds[1], &ready, 1) != 1) _exit(1);
    pause();
    store.SetFloat("PlayerCurrentExp", 0.0f);
    _exit(0);
  }
  close(fds[1]);
  char ready = 0;
  ASSERT_EQ(read(fds[0], &ready, 1), 1);
  close(fds[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);

  PrefsStore store(folder_);
  EXPECT_EQ(store.GetInt("PlayerLevel", 1), 10);
  EXPECT_EQ(store.GetFloat("PlayerCurrentExp", 1.0f), 501.0f);
  EXPECT_EQ(IntegrityCheck(Db(folder_)), "ok");
}

TEST_F(PrefsStoreTest, GroupsKilledAtRandomMomentsArriveWholeOrNotAtAll) {
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PrefsStore store(folder_);
      for (int i = store.GetInt("A", 0) + 1;; ++i) {
        PrefsStore::Transaction group(store);
        store.SetInt("A", i);
        store.SetInt("B", i);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    PrefsStore store(folder_);
    ASSERT_EQ(store.GetInt("A", 0), store.GetInt("B", 0)) << round;
  }
  PrefsStore store(folder_);
  EXPECT_GT(store.GetInt("A", 0), 0);
  EXPECT_EQ(IntegrityCheck(Db(folder_)), "ok");
}

}  // namespace
}  // namespace pt
