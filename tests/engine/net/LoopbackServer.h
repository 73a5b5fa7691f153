#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pt::test {

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread accepts, each connection is answered
// on a thread of its own and closed. Routes map a path to a canned answer.
class LoopbackServer {
 public:
  struct Answer {
    Answer(int s = 200, std::string b = "", std::string loc = "", int delay = 0)
        : status(s), body(std::move(b)), location(std::move(loc)), delayMs(delay) {}
    int status = 200;
    std::string body;
    std::string location;  // a Location header when not empty
    int delayMs = 0;       // held back this long before answering (stopped early by Stop)
  };
  LoopbackServer();
  ~LoopbackServer();
  void Route(const std::string& path, Answer answer);
  std::string Url(const std::string& path) const;
  int Port() const { return port_; }
  int Requests(const std::string& path);

 private:
  void Accept();
  void Serve(int fd);
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<std::string, Answer> routes_;
  std::map<std::string, int> counts_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace pt::test
