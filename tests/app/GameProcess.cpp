/*
 * Starts the game as a child process, collects its exit status, and reads or compares the files it
 * leaves. A negative status_ means the child has not been reaped yet; Signal, Wait and the
 * destructor all test it together with pid_, so a failed start or a finished child is left alone.
 */
#include "tests/app/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace pt::test {

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& errFile) {
  std::vector<std::string> all = {PAWTOWN_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of `all`, so `all` must not change or go away before the
  // spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // posix_spawn returns an error number on failure; resetting pid_ then makes Started false and
  // Wait return -1.
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess() {
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    Wait();
  }
}

void GameProcess::Signal(int signal) const {
  // Once reaped, the pid may belong to another process, so it is no longer signalled.
  if (pid_ > 0 && status_ < 0) kill(pid_, signal);
}

int GameProcess::Wait() {
  if (pid_ <= 0 || status_ >= 0) return status_;
  int status = 0;
  waitpid(pid_, &status, 0);
  // A child ended by SIGKILL (9) gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

RunResult RunGame(const std::vector<std::string>& args, const std::string& folder) {
  std::string errFile = folder + "/stderr.txt";
  RunResult r;
  {
    GameProcess game(args, errFile);
    r.status = game.Wait();
  }
  r.err = ReadFile(errFile);
  return r;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  // Up to 80 bytes of shared text lead in: a difference at 100 shows bytes 20 to 179. `from` never
  // passes either string's end, so substr cannot throw.
  size_t from = at < 80 ? 0 : at - 80;
  return "differ at byte " + std::to_string(at) + ":\n  " + a.substr(from, 160) + "\n  " +
         b.substr(from, 160);
}

}  // namespace pt::test
