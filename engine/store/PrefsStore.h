#pragma once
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
// the bad file is kept beside the new one under a timestamped name, one error line is logged,
// and the store starts over with every default.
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
  // Where a bad file found at start was kept (empty when none was moved).
  const std::string& KeptBadFile() const { return keptBadFile_; }

 private:
  struct Connection;

  bool Write(std::string_view key, Type type, int i, float f, std::string_view text);
  bool Find(std::string_view key, Data& out) const;
  void OpenFolder(const std::string& folder);
  void OpenInMemory(const std::string& why);

  std::string path_;
  std::string keptBadFile_;
  std::unique_ptr<Connection> db_;
};

const char* PrefsTypeName(PrefsStore::Type type);

}  // namespace pt
