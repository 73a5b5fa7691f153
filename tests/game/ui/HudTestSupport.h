#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

namespace hud_test {

// The HUD's music is rendered once for the whole test program: every test's data folder shares
// one sound cache (rendering it takes seconds in the checked build).
inline void ShareSoundCache(pt::Engine& engine) {
  namespace fs = std::filesystem;
  static const struct Shared {
    std::string folder = pt::test::TempFolder();
    ~Shared() {
      std::error_code ec;
      fs::remove_all(folder, ec);
    }
  } shared;
  std::error_code ec;
  fs::create_directory_symlink(shared.folder,
                               fs::path(engine.App().PersistentDataPath()) / "SoundCache", ec);
}

}  // namespace hud_test
