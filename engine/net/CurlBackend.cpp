#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/net/NetService.h"

namespace pt {

namespace {

using Clock = std::chrono::steady_clock;

// HTTP on libcurl with a multi handle. Redirects are followed here rather than by curl so that
// each hop is checked (http and https only, never down from https) and counted.
//
// Driven by a worker thread, the transfers go on while the game runs its frames. Driven by the
// caller (exact runs, whose frames wait for every request anyway), the thread that waits in
// Take does the work itself, so no result waits for another thread to be woken and scheduled.
class CurlBackend : public NetBackend {
 public:
  explicit CurlBackend(NetDriving driving) : driving_(driving) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (driving_ == NetDriving::Worker) worker_ = std::thread([this] { Run(); });
  }
  ~CurlBackend() override {
    if (worker_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      curl_multi_wakeup(multi_);
      worker_.join();
    }
    for (auto& t : transfers_) Drop(*t);
    curl_multi_cleanup(multi_);
  }

  void Start(const NetRequestOrder& order) override {
    {
      std::lock_guard lock(mutex_);
      starts_.push_back(order);
    }
    Kick();
  }
  void Cancel(uint64_t id) override {
    {
      std::lock_guard lock(mutex_);
      cancels_.push_back(id);
      std::erase_if(done_, [&](const NetCompletion& c) { return c.id == id; });
    }
    Kick();
  }
  void Take(std::vector<NetCompletion>& out, Clock::time_point deadline) override {
    if (driving_ == NetDriving::Caller) {
      Pump();
      while (done_.empty() && !transfers_.empty() && Clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::clamp<int64_t>(left, 1, 1000)),
                        nullptr);
        Pump();
      }
    }
    std::unique_lock lock(mutex_);
    if (done_.empty() && deadline > Clock::now())
      doneChanged_.wait_until(lock, deadline, [&] { return !done_.empty(); });
    for (auto& c : done_) out.push_back(std::move(c));
    done_.clear();
  }

 private:
  struct Transfer {
    NetRequestOrder order;
    std::string url;  // the current hop
    int redirects = 0;
    Clock::time_point deadline;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
  };

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    const size_t cap = t.order.image ? t.order.limits.maxImageBytes : t.order.limits.maxTextBytes;
    if (t.body.size() + n > cap) {
      t.tooLarge = true;
      return 0;  // ends the transfer
    }
    t.body.append(data, n);
    return n;
  }

  bool Begin(Transfer& t) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - Clock::now());
    if (left.count() <= 0) return false;
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    t.body.clear();
    t.error[0] = 0;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t.order.limits.caFile.empty())
      curl_easy_setopt(e, CURLOPT_CAINFO, t.order.limits.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(t.order.limits.connectTimeout * 1000.0));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    const size_t cap = t.order.image ? t.order.limits.maxImageBytes : t.order.limits.maxTextBytes;
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlBackend::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_multi_add_handle(multi_, e);
    return true;
  }

  void Drop(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  // A hop ended: the completion, or nothing when the next hop has begun.
  bool Finished(Transfer& t, CURLcode code, NetCompletion& out) {
    const uint64_t id = t.order.id;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      out = FailedTransfer(id, RequestResult::ConnectionError, "response too large");
      return true;
    }
    if (code != CURLE_OK) {
      std::string why = t.error[0] ? t.error : curl_easy_strerror(code);
      out = FailedTransfer(id, RequestResult::ConnectionError, why);
      return true;
    }
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (status >= 300 && status < 400 && location) {
      const std::string next = location;
      std::string why;
      if (t.redirects >= t.order.limits.maxRedirects) {
        out = FailedTransfer(
            id, RequestResult::ConnectionError,
            "more than " + std::to_string(t.order.limits.maxRedirects) + " redirects", status);
        return true;
      }
      if (!RedirectAllowed(t.url, next, why)) {
        out = FailedTransfer(id, RequestResult::ConnectionError, why, status);
        return true;
      }
      Drop(t);
      ++t.redirects;
      t.url = next;
      if (Begin(t)) return false;
      out = FailedTransfer(id, RequestResult::ConnectionError, "timed out");
      return true;
    }
    out = FinishTransfer(t.order, status, std::move(t.body));
    return true;
  }

  // New work goes out at once: the worker is woken, or the caller starts it here (the
  // connection and the request leave while the game finishes its frame).
  void Kick() {
    if (driving_ == NetDriving::Worker)
      curl_multi_wakeup(multi_);
    else
      Pump();
  }

  void Run() {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
      }
      Pump();
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  // Takes new orders and cancels, moves every transfer on as far as it goes without waiting,
  // and hands out those that ended.
  void Pump() {
    std::vector<NetRequestOrder> starts;
    std::vector<uint64_t> cancels;
    {
      std::lock_guard lock(mutex_);
      starts.swap(starts_);
      cancels.swap(cancels_);
    }
    std::vector<NetCompletion> finished;
    for (uint64_t id : cancels)
      std::erase_if(transfers_, [&](const std::unique_ptr<Transfer>& t) {
        if (t->order.id != id) return false;
        Drop(*t);
        return true;
      });
    for (auto& order : starts) {
      auto t = std::make_unique<Transfer>();
      t->order = order;
      t->url = order.url;
      t->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(order.limits.timeout));
      const std::string host = UrlHost(order.url);
      if (IsReservedInvalidHost(host))
        // The offline default addresses: failed at once, so no run waits on a name lookup.
        finished.push_back(FailedTransfer(order.id, RequestResult::ConnectionError,
                                          "could not resolve host: '" + host +
                                              "' (the reserved name \"invalid\" never resolves)"));
      else if (Begin(*t))
        transfers_.push_back(std::move(t));
      else
        finished.push_back(
            FailedTransfer(order.id, RequestResult::ConnectionError, "cannot start the request"));
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      const CURLcode code = msg->data.result;
      NetCompletion c;
      if (!Finished(*t, code, c)) continue;
      finished.push_back(std::move(c));
      Drop(*t);
      std::erase_if(transfers_, [&](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
    }
    if (!finished.empty()) {
      {
        std::lock_guard lock(mutex_);
        // A request cancelled while it finished is not handed out.
        for (auto& c : finished) {
          bool cancelled = false;
          for (uint64_t id : cancels_) cancelled |= id == c.id;
          if (!cancelled) done_.push_back(std::move(c));
        }
      }
      doneChanged_.notify_all();
    }
  }

  const NetDriving driving_;
  CURLM* multi_ = nullptr;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable doneChanged_;
  bool stop_ = false;
  std::vector<NetRequestOrder> starts_;
  std::vector<uint64_t> cancels_;
  std::vector<NetCompletion> done_;
  std::vector<std::unique_ptr<Transfer>> transfers_;  // the driving thread only
};

}  // namespace

std::unique_ptr<NetBackend> MakeDefaultNetBackend(NetDriving driving) {
  return std::make_unique<CurlBackend>(driving);
}

}  // namespace pt
#endif
