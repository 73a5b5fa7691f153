// Durable preference writes through the store against the same writes done with plain prepared
// SQLite statements, same file layout, same pragmas (WAL, synchronous=NORMAL).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/PrefsStore.h"

namespace {

// Each benchmark times one write or one read per iteration, through either PrefsStore or RawDb's
// prepared statements. The TempFolder is built before the database object, so destruction in
// reverse order lets go of the database before its folder is deleted. Both sides cycle through the
// same keys with i % kKeys: with 64 keys, i = 70 lands on key 6, so later raw inserts replace rows
// and the table stops growing. The read pair fills every key before its timed loop.
constexpr int kKeys = 64;

// A fresh folder under the system's temporary folder, removed when the benchmark ends.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pawtown-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable buffer. On failure it
    // returns null and path_ stays empty, which the destructor takes as nothing to remove.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload reports filesystem errors in ec; an exception leaving a destructor
    // would end the program.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("StateDog_" + std::to_string(i));
  return keys;
}

// The plain alternative: one connection, the store's schema and pragmas, one prepared insert.
struct RawDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* get = nullptr;

  explicit RawDb(const std::string& folder) {
    std::string path = folder + "/prefs.db";
    // NOMUTEX drops the connection's own lock, so only one thread may use it at a time.
    sqlite3_open_v2(path.c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
                 " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value)"
                 " WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    // Prepared after the table is created, because SQLite resolves table names when it compiles a
    // statement.
    sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                       -1, SQLITE_PREPARE_PERSISTENT, &set, nullptr);
    sqlite3_prepare_v3(db, "SELECT type, value FROM prefs WHERE key = ?1", -1,
                       SQLITE_PREPARE_PERSISTENT, &get, nullptr);
  }
  ~RawDb() {
    // Statements go first: sqlite3_close refuses with SQLITE_BUSY while any are still open.
    sqlite3_finalize(set);
    sqlite3_finalize(get);
    sqlite3_close(db);
  }
};

void Store_Engine(benchmark::State& state) {
  TempFolder folder;
  pt::PrefsStore store(folder.path());
  std::vector<std::string> keys = Keys();
  int i = 0;
  for (auto _ : state) {
    if (!store.SetInt(keys[i % kKeys], i)) state.SkipWithError("write failed");
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Store_Engine);

void Store_RawSqlite(benchmark::State& state) {
  TempFolder folder;
  RawDb raw(folder.path());
  std::vector<std::string> keys = Keys();
  int i = 0;
  for (auto _ : state) {
    const std::string& key = keys[i % kKeys];
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the key's bytes must stay in
    // place through the step.
    sqlite3_bind_text(raw.set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(raw.set, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(raw.set, 3, i);
    if (sqlite3_step(raw.set) != SQLITE_DONE) state.SkipWithError("write failed");
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(raw.set);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Store_RawSqlite);

// Reads: the store goes to the database every time (no cache), so this is the cost per read.
void Store_EngineRead(benchmark::State& state) {
  TempFolder folder;
  pt::PrefsStore store(folder.path());
  std::vector<std::string> keys = Keys();
  for (int k = 0; k < kKeys; ++k) store.SetInt(keys[k], k);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % kKeys], -1));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Store_EngineRead);

void Store_RawSqliteRead(benchmark::State& state) {
  TempFolder folder;
  RawDb raw(folder.path());
  std::vector<std::string> keys = Keys();
  for (int k = 0; k < kKeys; ++k) {
    sqlite3_bind_text(raw.set, 1, keys[k].data(), static_cast<int>(keys[k].size()), SQLITE_STATIC);
    sqlite3_bind_text(raw.set, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(raw.set, 3, k);
    sqlite3_step(raw.set);
    sqlite3_reset(raw.set);
  }
  int i = 0;
  for (auto _ : state) {
    const std::string& key = keys[i++ % kKeys];
    sqlite3_bind_text(raw.get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int value = -1;
    // The type column is read only once a row exists; a missing key or another type leaves value
    // at -1.
    if (sqlite3_step(raw.get) == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(raw.get, 0))) == "int")
      value = sqlite3_column_int(raw.get, 1);
    // Resetting also ends the read transaction that the step opened.
    sqlite3_reset(raw.get);
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Store_RawSqliteRead);

}  // namespace
