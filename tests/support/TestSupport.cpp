#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace pt::test {

LogCapture::LogCapture() {
  Log::SetEcho(false);
  id_ = Log::AddSink([this](LogLevel level, const std::string& line) {
    lines_.push_back(line);
    levels_.push_back(level);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
  Log::SetEcho(true);
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (levels_[i] == LogLevel::Error) out.push_back(lines_[i]);
  return out;
}

bool LogCapture::Contains(const std::string& text) const {
  return Count(text) > 0;
}

int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

std::string SourceDir() {
#ifdef PAWTOWN_SOURCE_DIR
  return PAWTOWN_SOURCE_DIR;
#else
  return ".";
#endif
}

EngineConfig HeadlessConfig() {
  EngineConfig c;
  c.headless = true;
  c.assetsPath = SourceDir() + "/assets";
  return c;
}

std::string Fixture(const std::string& name) {
  return SourceDir() + "/tests/fixtures/" + name;
}

namespace {

// Folders made by TempFolder, removed when the test program ends: a game's data folder holds
// its sound cache, tens of megabytes, and thousands of runs filled the disk.
// PAWTOWN_KEEP_TEST_FOLDERS=1 keeps them to look at. Only the process that made them removes
// them (a forked child's exit must not pull its parent's folders away).
struct MadeFolders {
  pid_t owner = getpid();
  std::vector<std::string> paths;
  ~MadeFolders() {
    if (getpid() != owner || std::getenv("PAWTOWN_KEEP_TEST_FOLDERS")) return;
    std::error_code ec;
    for (const std::string& p : paths) std::filesystem::remove_all(p, ec);
  }
};

MadeFolders& Made() {
  static MadeFolders folders;
  return folders;
}

}  // namespace

std::string TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pawtown-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (!made) return std::filesystem::temp_directory_path().string();
  Made().paths.push_back(made);
  return made;
}

}  // namespace pt::test
