// The command line: the input's NUL-separated pieces as the arguments.
#include <vector>

#include "app/CommandLine.h"
#include "tests/fuzz/FuzzTarget.h"

// Cuts the input at each NUL and passes the pieces on behind a program name. Empty input still
// yields one empty argument.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = pt::fuzz::Text(data, size);
  std::vector<std::string> args = {"pawtown"};
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Pointers are taken only once `args` is complete, since growing it could move the strings.
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  pt::app::Options options;
  std::string error;
  pt::app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error);
  return 0;
}
