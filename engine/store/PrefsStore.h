#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace pt {

// The game's key-value preferences: int, float and string values by key, kept in one SQLite
// file `prefs.db` inside the persistent data folder.
//
// Every setter commits before it returns (write-ahead log, synchronous=NORMAL), so a value
// survives the process being killed right after the call; see docs/store.md for what a power
// cut can still cost. Reads always go to the database, so two copies of the game sharing a
// folder see each other's writes. A missing, unreadable or corrupt file never stops the game:
// only a file SQLite reports as damaged (not a database, corrupt) is kept beside the new one
// under a timestamped name, with one error line, and the store starts over with every default.
// A save that cannot be written (read-only file or folder) is copied into memory: the game plays
// with its values, says once that progress will not be kept, and the file is left as it was.
// An error of the moment (no file handles left, say) is retried, then handled the same way.
//
// A group of writes that belong together is one commit through a `Transaction`.
//
// Main thread only: one store is one SQLite connection without locking of its own.
class PrefsStore {
 public:
  enum class Type { Int, Float, String };
  using Data = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Data value;
    Type type() const { return static_cast<Type>(value.index()); }
  };

  static constexpr const char* kFileName = "prefs.db";
  // How long a write waits for another process holding the database lock.
  static constexpr int kBusyTimeoutMs = 5000;
  // Opening tries this often (with short, growing waits) before an error counts.
  static constexpr int kOpenAttempts = 4;

  // Groups the writes made while it is alive into one commit: after a crash or a kill either
  // every one of them is in the file or none is, and the commit is as durable as a single
  // write's. It commits when `Commit` is called or when it goes out of scope. A group opened
  // inside another joins it, so only the outermost commits. Reads inside see the group's writes.
  class Transaction {
   public:
    explicit Transaction(PrefsStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // False (with an error line) when the group could not be committed; then none of its
    // writes is kept.
    bool Commit();

   private:
    PrefsStore* store_;
    bool open_ = false;
  };

  // Opens (or creates) `<folder>/prefs.db`. An empty folder name, or a folder that cannot hold
  // the file at all, gives a store that lives in memory for this run (with an error line).
  explicit PrefsStore(const std::string& folder);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Setters replace any earlier value of the key, whatever its type. They return false (and log
  // why) only when the database refused the write.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  // The stored value, or `defaultValue` when the key is absent or holds another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Every key with its value, sorted by key bytes (deterministic for state dumps).
  std::vector<Entry> Entries() const;

  // The database file, or empty when the store fell back to memory.
  const std::string& FilePath() const { return path_; }
  bool InMemory() const { return path_.empty(); }
  // The save that could not be written and was copied into memory (empty when none).
  const std::string& ReadOnlyFile() const { return readOnlyFile_; }
  // Where a bad file found at start was kept (empty when none was moved).
  const std::string& KeptBadFile() const { return keptBadFile_; }

 private:
  struct Connection;

  bool Write(std::string_view key, Type type, int i, float f, std::string_view text);
  bool Find(std::string_view key, Data& out) const;
  void OpenFolder(const std::string& folder);
  void OpenInMemory(const std::string& why);
  void MoveAsideAndStartOver(const std::filesystem::path& file, const std::string& error);
  void Put(const Entry& e);
  bool Begin();
  bool End();

  std::string path_;
  std::string keptBadFile_;
  std::string readOnlyFile_;
  int depth_ = 0;
  std::unique_ptr<Connection> db_;
};

const char* PrefsTypeName(PrefsStore::Type type);

}  // namespace pt
