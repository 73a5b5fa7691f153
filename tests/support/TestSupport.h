#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace pt::test {

// Collects log lines while alive (and keeps them off stderr).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string> Errors() const;
  bool Contains(const std::string& text) const;
  int Count(const std::string& text) const;
  void Clear() {
    lines_.clear();
    levels_.clear();
  }

 private:
  int id_;
  std::vector<std::string> lines_;
  std::vector<LogLevel> levels_;
};

// A headless engine on the repository's assets, with a fresh temporary data folder.
EngineConfig HeadlessConfig();

// Path of a file under tests/fixtures/.
std::string Fixture(const std::string& name);

// A fresh empty folder under the system's temporary folder, removed with everything in it when
// the test program ends.
std::string TempFolder();

}  // namespace pt::test
