// https against a local TLS server (the openssl command's s_server) with a self-signed
// certificate made for the test: refused as it stands, accepted once the certificate is given
// as net.caFile, and refused for another host name even then.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/WebRequest.h"
#include "tests/support/TestSupport.h"

// Handed to posix_spawnp so that the child gets this process's environment.
extern char** environ;

namespace pt::test {
namespace {

// Runs a shell command line made by this test (no outside text in it); its pid.
pid_t Spawn(const std::string& command) {
  pid_t pid = -1;
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  // posix_spawnp returns an error number rather than setting errno, so anything but 0 is a
  // failure.
  if (posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  return pid;
}

// Binds to port 0 so the system picks a port, reads the number and closes the socket, leaving the
// port for the server to bind.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// Tries a plain TCP connection only; no TLS handshake takes place.
bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// Owns an openssl server process for the length of a test. The constructor writes the page, makes
// key and certificate, starts the server and waits for its port; if a step fails, Ready() stays
// false.
class TlsServer {
 public:
  TlsServer() : folder_(TempFolder()), port_(FreePort()) {
    std::ofstream(folder_ + "/hello.txt") << "hello over tls";
    const std::string make =
        "cd '" + folder_ +
        "' && openssl req -x509 -newkey ec -pkeyopt "
        "ec_paramgen_curve:prime256v1 -nodes -keyout key.pem -out cert.pem -days 2 -subj "
        "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1";
    // The certificate must be complete before the server starts, so this waits for the command to
    // end and checks its exit code.
    const pid_t maker = Spawn(make);
    int status = 0;
    if (maker < 0 || waitpid(maker, &status, 0) < 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
      return;
    // exec puts openssl in the shell's place, so pid_ is the server itself and the destructor's
    // SIGTERM reaches it. The cd matters because -WWW serves files from the current folder.
    pid_ = Spawn("cd '" + folder_ + "' && exec openssl s_server -quiet -accept 127.0.0.1:" +
                 std::to_string(port_) + " -cert cert.pem -key key.pem -WWW >/dev/null 2>&1");
    // Up to 100 tries 50 ms apart, so about 5 seconds at most.
    for (int i = 0; i < 100 && pid_ > 0 && !Accepts(port_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ready_ = pid_ > 0 && Accepts(port_);
  }
  ~TlsServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Collects the ended child so it does not stay behind as a zombie.
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Ready() const { return ready_; }
  std::string Url(const std::string& host) const {
    return "https://" + host + ":" + std::to_string(port_) + "/hello.txt";
  }
  std::string Cert() const { return folder_ + "/cert.pem"; }

 private:
  std::string folder_;
  int port_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

RequestResult Fetch(Engine& engine, const std::string& url, std::string& text) {
  WebRequest request = WebRequest::Get(url);
  for (int i = 0; i < 5 && !request.IsDone(); ++i) engine.Frame();
  // Body and error are joined so that a failed check can print whichever there is.
  text = request.Text() + request.Error();
  return request.Result();
}

TEST(Tls, SelfSignedRefusedUnlessItsCertificateIsTheCaFile) {
  TlsServer server;
  if (!server.Ready()) GTEST_SKIP() << "no openssl command to run a TLS server";
  Engine engine{HeadlessConfig()};
  std::string text;
  EXPECT_EQ(Fetch(engine, server.Url("127.0.0.1"), text), RequestResult::ConnectionError) << text;

  nlohmann::json all = engine.GetSettings().Raw();
  // Only the net section is replaced; the other settings are loaded back as they were.
  all["net"] = {{"caFile", server.Cert()}};
  engine.GetSettings().LoadFromJson(all);
  EXPECT_EQ(Fetch(engine, server.Url("127.0.0.1"), text), RequestResult::Success) << text;
  // An exact match also shows that the error part is empty.
  EXPECT_EQ(text, "hello over tls");
  // The certificate names 127.0.0.1 only: another name for the same server is refused.
  EXPECT_EQ(Fetch(engine, server.Url("localhost"), text), RequestResult::ConnectionError) << text;
}

}  // namespace
}  // namespace pt::test
