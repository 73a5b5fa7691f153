/*
 * Serves canned HTTP answers over a loopback socket. The constructor opens the socket and starts
 * the accepting thread, which gives each connection a thread running Serve. Routes and request
 * counts are shared with the test's thread under one mutex, and the stop flag ends the waiting
 * loops so that the destructor can join the threads.
 */
#include "tests/engine/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace pt::test {

LoopbackServer::LoopbackServer() {
  listen_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname reads it back below.
  addr.sin_port = 0;
  if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listen_, 64) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  // The acceptor is joined first: after that no thread is added to connections_, so the loop can
  // walk it without the lock.
  acceptor_.join();
  for (auto& t : connections_) t.join();
  close(listen_);
}

void LoopbackServer::Route(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(answer);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::Requests(const std::string& path) {
  std::lock_guard lock(mutex_);
  // A path not asked for yet gets a new entry of 0.
  return counts_[path];
}

void LoopbackServer::Accept() {
  while (!stop_) {
    // The 20 ms limit lets the loop notice stop_ when nobody connects.
    pollfd p{listen_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept(listen_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void LoopbackServer::Serve(int fd) {
  std::string request;
  char buffer[4096];
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (request.find("\r\n\r\n") == std::string::npos && !stop_ &&
         std::chrono::steady_clock::now() < giveUp) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // The path lies between the first two spaces: "GET /hello HTTP/1.1" gives "/hello". Without two
  // spaces it is empty.
  const size_t start = request.find(' ');
  const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  const std::string path =
      end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
  Answer answer{404, "not here"};
  {
    std::lock_guard lock(mutex_);
    // Counted before the delay, so a test can see a request whose answer is still held back.
    ++counts_[path];
    if (auto it = routes_.find(path); it != routes_.end()) answer = it->second;
  }
  for (int waited = 0; waited < answer.delayMs && !stop_; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) +
                     " X\r\nContent-Length: " + std::to_string(answer.body.size()) +
                     "\r\nConnection: close\r\n";
  if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
  const std::string all = head + "\r\n" + answer.body;
  size_t sent = 0;
  while (sent < all.size() && !stop_) {
    // send may take only a part, hence the loop; MSG_NOSIGNAL turns a closed peer into an error
    // instead of a SIGPIPE.
    const ssize_t n = send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace pt::test
