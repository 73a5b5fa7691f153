// The preferences store's file: any bytes as prefs.db, opened, read and written to.
#include <filesystem>
#include <fstream>

#include "engine/store/PrefsStore.h"
#include "tests/fuzz/FuzzTarget.h"

// Writes the input as the store's file, then opens it and runs reads, writes and a delete over it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pt::fuzz::QuietLog();
  // Made once per process; mkdtemp fills in the pattern in place.
  static const std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pawtown-fuzz-prefs-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  std::error_code ec;
  // Files left by the previous input would otherwise influence this one.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    std::filesystem::remove(entry.path(), ec);
  std::ofstream(folder + "/prefs.db", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    // The inner scope destroys the store before the next input replaces its file.
    pt::PrefsStore store(folder);
    for (const auto& entry : store.Entries()) store.HasKey(entry.key);
    store.GetInt("GameCoins", 200);
    store.GetString("PuzzleTextureName", "1");
    store.SetInt("GameCoins", 250);
    store.SetString("Fuzz", "value");
    store.DeleteKey("Fuzz");
  }
  return 0;
}
