#include "engine/store/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/PersistentStorage.h"

namespace fs = std::filesystem;

namespace pt {

namespace {

// One row per key. The type column keeps "int", "float" or "string" so a read under another
// type can tell, and so the file stays readable with the sqlite3 tool.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value) WITHOUT ROWID";

constexpr const char* kSetSql =
    "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kGetSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kHasSql = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kAllSql = "SELECT key, type, value FROM prefs ORDER BY key";
// IMMEDIATE takes the write lock at once (waiting for another copy of the game as a write
// does), so the group cannot fail half-way for want of it.
constexpr const char* kBeginSql = "BEGIN IMMEDIATE";
constexpr const char* kCommitSql = "COMMIT";
#ifdef __EMSCRIPTEN__
// A browser's file system has no shared memory for the write-ahead log; the rollback journal
// keeps every commit whole there too.
constexpr const char* kJournalSql = "PRAGMA journal_mode=DELETE";
constexpr const char* kJournalMode = "delete";
const std::string kJournalName = "rollback journal";
#else
constexpr const char* kJournalSql = "PRAGMA journal_mode=WAL";
constexpr const char* kJournalMode = "wal";
const std::string kJournalName = "write-ahead log";
#endif
constexpr const char* kRollbackSql = "ROLLBACK";

// Keys can be any length; log lines show only their start.
std::string Shown(std::string_view key) {
  constexpr size_t kMax = 60;
  if (key.size() <= kMax) return "\"" + std::string(key) + "\"";
  return "\"" + std::string(key.substr(0, kMax)) + "...\" (" + std::to_string(key.size()) +
         " bytes)";
}

// A view's data() may be null when it is empty, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
  return buffer;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// SQLite's URI form of a path: characters with a meaning there are escaped.
std::string UriPath(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7F) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool Damaged(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The file or its folder cannot be written: no retry will change that.
bool NotWritable(int rc, const fs::path& file) {
  if ((rc & 0xFF) == SQLITE_READONLY || (rc & 0xFF) == SQLITE_PERM) return true;
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  return ::access(folder.c_str(), W_OK) != 0 ||
         (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0);
}

}  // namespace

const char* PrefsTypeName(PrefsStore::Type type) {
  switch (type) {
    case PrefsStore::Type::Int:
      return "int";
    case PrefsStore::Type::Float:
      return "float";
    case PrefsStore::Type::String:
      return "string";
  }
  return "int";
}

// A prepared statement, reset after each use so it can be stepped again.
class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the call that used it ends, whichever way it ends.
class StatementUse {
 public:
  explicit StatementUse(const Statement& s) : stmt_(s.get()) {}
  ~StatementUse() { sqlite3_reset(stmt_); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* operator*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

// Closes the connection after every statement member declared below it is finalized.
struct DatabaseHandle {
  sqlite3* db = nullptr;
  DatabaseHandle() = default;
  ~DatabaseHandle() { sqlite3_close(db); }
  DatabaseHandle(const DatabaseHandle&) = delete;
  DatabaseHandle& operator=(const DatabaseHandle&) = delete;
};

struct PrefsStore::Connection {
  DatabaseHandle handle;
  sqlite3*& db = handle.db;
  Statement set, get, has, del, delAll, all, begin, commit, rollback;

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  // Runs one statement to its end; returns the first row's first column as text when asked.
  // Lock waits are retried up to the busy timeout: changing the journal mode of a new file
  // does not wait by itself, and two copies of the game may create the file at once.
  int Run(const char* sql, std::string* firstValue = nullptr) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
      Statement s;
      int rc = s.Prepare(db, sql);
      if (rc == SQLITE_OK) {
        bool first = true;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
          if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(s.get(), 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
          }
          first = false;
        }
        if (rc == SQLITE_DONE) return SQLITE_OK;
      }
      if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || std::chrono::steady_clock::now() > deadline)
        return rc;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Opens the file and checks that it is a usable preferences database. On failure returns
  // the SQLite code and sets `error`: SQLITE_CORRUPT or SQLITE_NOTADB only for a file that is
  // not a sound database of this game, SQLITE_READONLY when the file or its folder cannot be
  // written, anything else for a problem of the moment (no file handles left, say). A bad file
  // is found before anything is written to it, so the copy kept aside is exactly what was found.
  int Open(const std::string& path, std::string& error) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code, std::string why) {
      error = why.empty() ? Error() : std::move(why);
      return code;
    };
    if (rc != SQLITE_OK) return fail(rc, "");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1)
      return fail(SQLITE_READONLY, "the file cannot be written");

    if ((rc = Check(error)) != SQLITE_OK) return rc;
    std::string mode;
    if ((rc = Run(kJournalSql, &mode)) != SQLITE_OK) return fail(rc, "");
    if (path != ":memory:" && mode != kJournalMode)
      return fail(SQLITE_CANTOPEN, kJournalName + (" unavailable (journal mode " + mode + ")"));
    if ((rc = Run("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, "");
    if ((rc = Run(kSchema)) != SQLITE_OK) return fail(rc, "");

    std::pair<Statement*, const char*> statements[] = {
        {&set, kSetSql},     {&get, kGetSql},          {&has, kHasSql},
        {&del, kDeleteSql},  {&delAll, kDeleteAllSql}, {&all, kAllSql},
        {&begin, kBeginSql}, {&commit, kCommitSql},    {&rollback, kRollbackSql}};
    for (auto& [stmt, sql] : statements)
      if ((rc = stmt->Prepare(db, sql)) != SQLITE_OK) return fail(rc, "");
    return SQLITE_OK;
  }

  // Opens a file that cannot be written for reading only. A write-ahead database in a folder
  // that cannot be written has no shared-memory file to read it through: then it is opened as
  // a file nothing else changes.
  int OpenForReading(const std::string& path, std::string& error) {
    int rc = SQLITE_CANTOPEN;
    for (const char* mode : {"mode=ro", "immutable=1"}) {
      sqlite3_close(db);
      db = nullptr;
      std::string uri = "file:" + UriPath(path) + "?" + mode;
      rc = sqlite3_open_v2(uri.c_str(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
      if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        rc = Check(error);
        if (rc == SQLITE_OK) return rc;
      } else {
        error = Error();
      }
    }
    return rc;
  }

  // The file is a sound database whose "prefs" table, if any, is one this game wrote.
  int Check(std::string& error) {
    std::string check;
    int rc = Run("PRAGMA quick_check", &check);
    if (rc == SQLITE_OK && check != "ok") {
      error = "integrity check failed: " + check;
      return SQLITE_CORRUPT;
    }
    std::string tables;
    if (rc == SQLITE_OK)
      rc = Run("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &tables);
    if (rc == SQLITE_OK && tables != "0" &&
        Run("SELECT key, type, value FROM prefs LIMIT 0") != SQLITE_OK) {
      error = "its \"prefs\" table is not one this game wrote";
      return SQLITE_NOTADB;
    }
    if (rc != SQLITE_OK) error = Error();
    return rc;
  }

  // Every row, for copying a file that cannot be written into memory.
  bool ReadAll(std::vector<Entry>& out, std::string& error);
};

PrefsStore::PrefsStore(const std::string& folder) {
  if (folder.empty()) {
    OpenInMemory("no persistent data folder was given");
    return;
  }
  OpenFolder(folder);
}

PrefsStore::~PrefsStore() = default;

void PrefsStore::OpenInMemory(const std::string& why) {
  Log::Error("prefs: " + why + "; preferences are kept in memory for this run only");
  path_.clear();
  db_ = std::make_unique<Connection>();
  std::string error;
  if (db_->Open(":memory:", error) != SQLITE_OK) db_.reset();
}

void PrefsStore::OpenFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path file = fs::path(folder) / kFileName;
  std::string path = file.string();

  // A folder (or anything else that is not a file) in the database's place holds no save.
  fs::file_type kind = fs::status(file, ec).type();
  if (kind != fs::file_type::not_found && kind != fs::file_type::regular && !ec) {
    MoveAsideAndStartOver(file, "it is not a file");
    return;
  }

  std::string error;
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25 << attempt));
    auto connection = std::make_unique<Connection>();
    rc = connection->Open(path, error);
    if (rc == SQLITE_OK) {
      path_ = path;
      db_ = std::move(connection);
      return;
    }
    connection.reset();
    if (Damaged(rc)) {
      MoveAsideAndStartOver(file, error);
      return;
    }
    if (NotWritable(rc, file)) break;
  }
  if (!Exists(file)) {
    OpenInMemory(path + " could not be made (" + error + ")");
    return;
  }
  // A save that is there but cannot be written is played read-only: its values in memory,
  // the file itself left exactly as it was.
  std::string readError;
  std::vector<Entry> saved;
  auto reader = std::make_unique<Connection>();
  if (reader->OpenForReading(path, readError) == SQLITE_OK && reader->ReadAll(saved, readError)) {
    reader.reset();
    db_ = std::make_unique<Connection>();
    std::string memoryError;
    if (db_->Open(":memory:", memoryError) != SQLITE_OK) db_.reset();
    for (const Entry& e : saved) Put(e);
    path_.clear();
    readOnlyFile_ = path;
    Log::Error("prefs: " + path + " cannot be written (" + error +
               "); playing with its saved values, but the progress of this run will not be kept");
    return;
  }
  OpenInMemory(path + " could not be opened (" + error + "; reading it: " + readError +
               "); the file is left as it is");
}

void PrefsStore::MoveAsideAndStartOver(const fs::path& file, const std::string& error) {
  std::string path = file.string();
  std::error_code ec;
  // Keep the bad file (and its log, which belongs to it and must not be replayed into the new
  // file) under one timestamped name, then start a new file.
  std::string stamp = UtcStamp();
  fs::path kept;
  for (int n = 1;; ++n) {
    kept = file;
    kept += ".bad-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    if (!Exists(kept) && !Exists(fs::path(kept) += "-wal")) break;
  }
  fs::rename(file, kept, ec);
  if (ec) {
    OpenInMemory(path + " could not be opened (" + error + ") nor moved aside (" + ec.message() +
                 ")");
    return;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    fs::path side = fs::path(path + suffix);
    if (Exists(side)) fs::rename(side, fs::path(kept) += suffix, ec);
  }
  fs::remove(path + "-shm", ec);

  auto connection = std::make_unique<Connection>();
  std::string retryError;
  if (connection->Open(path, retryError) != SQLITE_OK) {
    OpenInMemory(path + " could not be opened (" + error + "), kept as " + kept.string() +
                 ", and a new file failed too (" + retryError + ")");
    return;
  }
  path_ = path;
  keptBadFile_ = kept.string();
  db_ = std::move(connection);
  Log::Error("prefs: " + path + " could not be read (" + error + "); kept it as " + kept.string() +
             " and started a new preferences file with every default");
}

bool PrefsStore::Write(std::string_view key, Type type, int i, float f, std::string_view text) {
  if (!db_) return false;
  StatementUse s(db_->set);
  BindText(*s, 1, key);
  sqlite3_bind_text(*s, 2, PrefsTypeName(type), -1, SQLITE_STATIC);
  switch (type) {
    case Type::Int:
      sqlite3_bind_int(*s, 3, i);
      break;
    case Type::Float:
      // NaN has no SQL form and is stored as NULL; reading a float NULL gives NaN back.
      sqlite3_bind_double(*s, 3, f);
      break;
    case Type::String:
      BindText(*s, 3, text);
      break;
  }
  // In autocommit mode the step returns only once the transaction is committed to the log.
  if (sqlite3_step(*s) != SQLITE_DONE) {
    Log::Error("prefs: could not store " + Shown(key) + ": " + db_->Error());
    return false;
  }
  if (depth_ == 0) PersistentStorage::Changed();
  return true;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
  return Write(key, Type::Int, value, 0, {});
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  return Write(key, Type::Float, 0, value, {});
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, Type::String, 0, 0, value);
}

namespace {

// Turns one (type, value) pair of a row into a value; false for rows this store did not write.
bool ReadValue(sqlite3_stmt* s, int typeColumn, PrefsStore::Data& out) {
  const unsigned char* typeText = sqlite3_column_text(s, typeColumn);
  if (!typeText) return false;
  std::string_view type(reinterpret_cast<const char*>(typeText));
  int valueColumn = typeColumn + 1;
  int storage = sqlite3_column_type(s, valueColumn);
  if (type == "int") {
    if (storage != SQLITE_INTEGER) return false;
    sqlite3_int64 v = sqlite3_column_int64(s, valueColumn);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (type == "float") {
    if (storage == SQLITE_NULL) {
      out = std::numeric_limits<float>::quiet_NaN();
      return true;
    }
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
    out = static_cast<float>(sqlite3_column_double(s, valueColumn));
    return true;
  }
  if (type == "string") {
    if (storage != SQLITE_TEXT) return false;
    const unsigned char* text = sqlite3_column_text(s, valueColumn);
    int bytes = sqlite3_column_bytes(s, valueColumn);
    out = std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(bytes));
    return true;
  }
  return false;
}

}  // namespace

bool PrefsStore::Connection::ReadAll(std::vector<Entry>& out, std::string& error) {
  std::string tables;
  if (Run("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &tables) != SQLITE_OK) {
    error = Error();
    return false;
  }
  if (tables == "0") return true;
  Statement s;
  if (s.Prepare(db, kAllSql) != SQLITE_OK) {
    error = Error();
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    Entry e;
    const unsigned char* key = sqlite3_column_text(s.get(), 0);
    e.key.assign(key ? reinterpret_cast<const char*>(key) : "",
                 static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
    if (ReadValue(s.get(), 1, e.value)) out.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE) error = Error();
  return rc == SQLITE_DONE;
}

void PrefsStore::Put(const Entry& e) {
  if (const int* i = std::get_if<int>(&e.value))
    SetInt(e.key, *i);
  else if (const float* f = std::get_if<float>(&e.value))
    SetFloat(e.key, *f);
  else
    SetString(e.key, std::get<std::string>(e.value));
}

bool PrefsStore::Begin() {
  if (!db_) return false;
  if (depth_++ > 0) return true;
  StatementUse s(db_->begin);
  if (sqlite3_step(*s) == SQLITE_DONE) return true;
  // Without the group the writes still go through, each committed on its own.
  Log::Error("prefs: could not start a group of changes: " + db_->Error());
  depth_ = 0;
  return false;
}

bool PrefsStore::End() {
  if (!db_ || depth_ == 0) return false;
  if (--depth_ > 0) return true;
  if (sqlite3_get_autocommit(db_->db)) {
    // SQLite already rolled the group back after a failed write.
    Log::Error("prefs: a group of changes was rolled back after a failed write");
    return false;
  }
  StatementUse s(db_->commit);
  if (sqlite3_step(*s) == SQLITE_DONE) {
    PersistentStorage::Changed();
    return true;
  }
  Log::Error("prefs: could not commit a group of changes (none of them is kept): " + db_->Error());
  StatementUse undo(db_->rollback);
  sqlite3_step(*undo);
  return false;
}

PrefsStore::Transaction::Transaction(PrefsStore& store) : store_(&store) {
  open_ = store_->Begin();
}

PrefsStore::Transaction::~Transaction() {
  Commit();
}

bool PrefsStore::Transaction::Commit() {
  if (!open_) return false;
  open_ = false;
  return store_->End();
}

bool PrefsStore::Find(std::string_view key, Data& out) const {
  if (!db_) return false;
  StatementUse s(db_->get);
  BindText(*s, 1, key);
  int rc = sqlite3_step(*s);
  if (rc == SQLITE_ROW) return ReadValue(*s, 0, out);
  if (rc != SQLITE_DONE) Log::Error("prefs: could not read " + Shown(key) + ": " + db_->Error());
  return false;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  Data v;
  if (Find(key, v) && std::holds_alternative<int>(v)) return std::get<int>(v);
  return defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  Data v;
  if (Find(key, v) && std::holds_alternative<float>(v)) return std::get<float>(v);
  return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Data v;
  if (Find(key, v) && std::holds_alternative<std::string>(v))
    return std::move(std::get<std::string>(v));
  return std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
  if (!db_) return false;
  StatementUse s(db_->has);
  BindText(*s, 1, key);
  int rc = sqlite3_step(*s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Log::Error("prefs: could not look up " + Shown(key) + ": " + db_->Error());
  return false;
}

bool PrefsStore::DeleteKey(std::string_view key) {
  if (!db_) return false;
  StatementUse s(db_->del);
  BindText(*s, 1, key);
  if (sqlite3_step(*s) != SQLITE_DONE) {
    Log::Error("prefs: could not delete " + Shown(key) + ": " + db_->Error());
    return false;
  }
  if (depth_ == 0) PersistentStorage::Changed();
  return true;
}

bool PrefsStore::DeleteAll() {
  if (!db_) return false;
  StatementUse s(db_->delAll);
  if (sqlite3_step(*s) != SQLITE_DONE) {
    Log::Error("prefs: could not delete every key: " + db_->Error());
    return false;
  }
  if (depth_ == 0) PersistentStorage::Changed();
  return true;
}

std::vector<PrefsStore::Entry> PrefsStore::Entries() const {
  std::vector<Entry> out;
  if (!db_) return out;
  StatementUse s(db_->all);
  int rc;
  while ((rc = sqlite3_step(*s)) == SQLITE_ROW) {
    Entry e;
    const unsigned char* key = sqlite3_column_text(*s, 0);
    e.key.assign(key ? reinterpret_cast<const char*>(key) : "",
                 static_cast<size_t>(sqlite3_column_bytes(*s, 0)));
    if (ReadValue(*s, 1, e.value)) out.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE) Log::Error("prefs: could not list the keys: " + db_->Error());
  return out;
}

}  // namespace pt
