/*
 * Follows each request from Send to its result. Send records the shared state in `pending_` and
 * passes an order to the backend; in the Input phase Deliver collects completions, and Apply
 * copies each into its state, where the request's handle reads it. The id ties the two together,
 * so a completion whose entry has gone is dropped. With exact frames, Deliver also blocks until
 * the requests of earlier frames are settled.
 */
#include "engine/net/NetService.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

namespace pt {

namespace {

// A stand-in where the build has no network: every request fails at once.
class NoNetBackend : public NetBackend {
 public:
  void Start(const NetRequestOrder& order) override {
    // Queued rather than reported at once, so the failure reaches the game through Deliver like
    // any other result.
    done_.push_back(
        FailedTransfer(order.id, RequestResult::ConnectionError, "no network in this build"));
  }
  void Cancel(uint64_t id) override {
    std::erase_if(done_, [&](auto& c) { return c.id == id; });
  }
  void Take(std::vector<NetCompletion>& out, std::chrono::steady_clock::time_point) override {
    for (auto& c : done_) out.push_back(std::move(c));
    done_.clear();
  }

 private:
  std::vector<NetCompletion> done_;
};

// Reads a number of seconds or bytes from the "net" section; bad values are logged and skipped.
template <class T>
void ReadLimit(const nlohmann::json& section, const char* key, T& out) {
  if (!section.contains(key)) return;
  const auto& v = section[key];
  // The type is tested first because get<double>() throws on a string.
  if (v.is_number() && v.get<double>() > 0 && std::isfinite(v.get<double>()))
    out = static_cast<T>(v.get<double>());
  else {
    std::string line = "settings.json, \"net\" \"";
    line.append(key).append("\": expected a number above 0");
    Log::Error(line);
  }
}

}  // namespace

NetService::NetService(Engine& engine)
    : engine_(engine),
      backend_(
          MakeDefaultNetBackend(engine.ExactFrames() ? NetDriving::Caller : NetDriving::Worker)),
      alive_(std::make_shared<NetService*>(this)) {
  // From here on `backend_` is not null; the other methods use it without a check.
  if (!backend_) backend_ = std::make_unique<NoNetBackend>();
  hook_ = engine_.AddPhaseHook(Phase::Input, [this] { Deliver(); });
}

NetService::~NetService() {
  // The order matters: the hook captures `this`, so it goes first. Clearing `*alive_` keeps
  // handles that outlive the service from calling Cancel on it, and FailAll still needs the
  // backend, which therefore goes last.
  engine_.RemovePhaseHook(hook_);
  *alive_ = nullptr;
  FailAll("the engine shut down");
  backend_.reset();
}

void NetService::SetBackend(std::unique_ptr<NetBackend> backend) {
  // Must run while the old backend is still in place, since it cancels the requests there.
  FailAll("the network backend was replaced");
  backend_ = backend ? std::move(backend) : std::make_unique<NoNetBackend>();
}

void NetService::FailAll(const std::string& error) {
  // Results are written straight into the states, so they are done at once, without a Deliver.
  // Refused addresses are in `pending_` too, so a backend's Cancel must accept an id it was never
  // given.
  for (auto& [id, p] : pending_) {
    backend_->Cancel(id);
    p.state->result = RequestResult::ConnectionError;
    p.state->error = error;
  }
  pending_.clear();
  ready_.clear();
}

NetLimits NetService::ReadLimits() const {
  NetLimits limits;
  const auto& raw = engine_.GetSettings().Raw();
  if (!raw.is_object() || !raw.contains("net")) return limits;
  const auto& net = raw["net"];
  if (!net.is_object()) {
    Log::Error("settings.json, \"net\": expected an object");
    return limits;
  }
  // A missing or bad value leaves the default from NetLimits in place. `maxRedirects` is not read
  // here and keeps its default.
  ReadLimit(net, "connectTimeout", limits.connectTimeout);
  ReadLimit(net, "timeout", limits.timeout);
  ReadLimit(net, "maxTextBytes", limits.maxTextBytes);
  ReadLimit(net, "maxImageBytes", limits.maxImageBytes);
  ReadLimit(net, "maxImageSide", limits.maxImageSide);
  if (net.contains("caFile")) {
    if (net["caFile"].is_string())
      limits.caFile = net["caFile"].get<std::string>();
    else
      Log::Error("settings.json, \"net\" \"caFile\": expected a file path");
  }
  return limits;
}

std::shared_ptr<RequestState> NetService::Send(const std::string& url, bool image) {
  auto state = std::make_shared<RequestState>();
  state->id = nextId_++;
  state->url = url;
  state->image = image;
  state->service = alive_;
  NetRequestOrder order{state->id, url, image, ReadLimits()};
  const auto now = std::chrono::steady_clock::now();
  // Each hop may take the whole time-out; a margin covers the worker's own steps.
  const double most = order.limits.timeout * (order.limits.maxRedirects + 1) + 1.0;
  // Recorded before the backend starts, so that a completion finds its entry. With the default
  // limits the deadline is 30 * (5 + 1) + 1 = 181 seconds away.
  pending_[state->id] = {state, engine_.GetTime().FrameCount(),
                         now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(most))};
  const std::string scheme = UrlScheme(url);
  if (scheme != "http" && scheme != "https") {
    std::string why = "only http and https addresses are fetched: '";
    why.append(url).append("'");
    // The caller still sees InProgress when Send returns; the refusal is applied by the next
    // Deliver.
    ready_.push_back(FailedTransfer(state->id, RequestResult::ConnectionError, std::move(why)));
  } else
    backend_->Start(order);
  return state;
}

void NetService::Cancel(RequestState& state) {
  // The state's result is left alone here; WebRequest::Release sets it.
  if (pending_.erase(state.id)) backend_->Cancel(state.id);
}

void NetService::Apply(NetCompletion& c) {
  auto it = pending_.find(c.id);
  if (it == pending_.end()) return;  // cancelled meanwhile
  RequestState& s = *it->second.state;
  s.result = c.result;
  s.status = c.status;
  s.error = std::move(c.error);
  s.body = std::move(c.body);
  s.picture = std::move(c.picture);
  // Erased last: `s` refers to a state that this entry may be the last to own.
  pending_.erase(it);
}

void NetService::Deliver() {
  std::vector<NetCompletion> done = std::move(ready_);
  ready_.clear();
  backend_->Take(done, std::chrono::steady_clock::time_point::min());
  for (auto& c : done) Apply(c);
  if (!engine_.ExactFrames() || !backend_->CanWait()) return;
  // Exact runs: everything sent before this frame is delivered now.
  const int64_t frame = engine_.GetTime().FrameCount();
  // Take may return with only some of the results, so each pass looks again at what is left. It
  // waits until the latest deadline among requests sent before this frame: one sent in frame 7 is
  // waited for in frame 8. If none remains, the deadline stays at min() and the loop ends.
  for (;;) {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::min();
    for (auto& [id, p] : pending_)
      if (p.frame < frame && p.deadline > deadline) deadline = p.deadline;
    if (deadline == std::chrono::steady_clock::time_point::min()) return;
    if (std::chrono::steady_clock::now() >= deadline) {
      // The backend missed every time-out: fail what is left rather than hang the run.
      std::vector<uint64_t> late;
      for (auto& [id, p] : pending_)
        if (p.frame < frame) late.push_back(id);
      // The ids were gathered first because Apply erases from `pending_`, which would break a loop
      // over it.
      for (uint64_t id : late) {
        NetCompletion c = FailedTransfer(id, RequestResult::ConnectionError, "timed out");
        backend_->Cancel(id);
        Apply(c);
      }
      return;
    }
    // The completions from the last pass have been moved from and must not be applied again.
    done.clear();
    backend_->Take(done, deadline);
    for (auto& c : done) Apply(c);
  }
}

}  // namespace pt
