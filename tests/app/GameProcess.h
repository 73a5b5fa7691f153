#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace pt::test {

// The game executable run as a player or a tester would run it, with its error output kept in
// a file.
class GameProcess {
 public:
  // Starts `pawtown args...`; stderr goes to `errFile`, stdout is dropped.
  GameProcess(const std::vector<std::string>& args, const std::string& errFile);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  void Signal(int signal) const;
  // The exit status, or 128 + the signal that ended it.
  int Wait();

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

struct RunResult {
  int status = -1;
  std::string err;
};

// Runs the game to its end; its error output is kept in `folder`/stderr.txt.
RunResult RunGame(const std::vector<std::string>& args, const std::string& folder);

std::string ReadFile(const std::string& path);

// "" when the texts are equal, else where they first differ with a little of each (a test's
// message: GoogleTest's own diff of two state dumps takes minutes).
std::string FirstDifference(const std::string& a, const std::string& b);

}  // namespace pt::test
