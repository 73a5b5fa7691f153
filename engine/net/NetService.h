#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/NetBackend.h"

namespace pt {

struct RequestState;

// The engine's web requests: sends them to the backend and hands their results to the game on
// the main thread, at the start of the frame (before scene changes and every hook). Headless,
// that step first waits for every request sent in an earlier frame (each within its time-outs),
// so a run repeats exactly whatever the network's speed.
class NetService : public Service {
 public:
  explicit NetService(Engine& engine);
  ~NetService() override;

  // Puts another backend in place (tests); requests in flight on the old one fail.
  void SetBackend(std::unique_ptr<NetBackend> backend);
  NetBackend& Backend() { return *backend_; }

  // Used by WebRequest.
  std::shared_ptr<RequestState> Send(const std::string& url, bool image);
  void Cancel(RequestState& state);
  // Requests sent and not yet delivered.
  size_t PendingCount() const { return pending_.size(); }

  // The limits read from the "net" section of the settings.
  NetLimits ReadLimits() const;

 private:
  struct InFlight {
    std::shared_ptr<RequestState> state;
    int64_t frame = 0;  // frame it was sent in
    std::chrono::steady_clock::time_point deadline;
  };
  void Deliver();
  void Apply(NetCompletion& completion);
  void FailAll(const std::string& error);

  Engine& engine_;
  std::unique_ptr<NetBackend> backend_;
  std::unordered_map<uint64_t, InFlight> pending_;
  std::vector<NetCompletion> ready_;  // results made on the main thread (refused addresses)
  std::shared_ptr<NetService*> alive_;
  uint64_t nextId_ = 1;
  int hook_ = 0;
};

// Who moves a backend's transfers on: its own worker thread, or the caller while it waits in
// Take (exact runs, which wait for every request at the start of the frame anyway).
enum class NetDriving { Worker, Caller };

// The platform's backend: libcurl natively, the page's Fetch API in the browser (which always
// works between frames, whatever `driving` asks); null where the build has none.
std::unique_ptr<NetBackend> MakeDefaultNetBackend(NetDriving driving);

}  // namespace pt
