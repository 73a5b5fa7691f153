// The browser build's requests: the page's Fetch API (through EM_JS), on the browser's main
// thread. Results come back as JavaScript callbacks between frames and wait in the backend
// until NetService takes them at the start of the next frame, as with the native backend.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/threading.h>

#include <string>
#include <unordered_map>

#include "engine/net/NetService.h"

namespace pt {
namespace {

class FetchBackend;

// A fetch in the page, known by a handle unique in the process, so that a callback for a
// backend that is gone (or a request cancelled meanwhile) finds nothing and is dropped.
struct PageFetch {
  FetchBackend* backend = nullptr;
  NetRequestOrder order;
  std::string body;      // the answer's bytes, or the reason it failed
  std::string finalUrl;  // where the browser's redirects ended
};
std::unordered_map<int, PageFetch>& PageFetches() {
  static std::unordered_map<int, PageFetch> fetches;
  return fetches;
}

}  // namespace
}  // namespace pt

// Starts a GET in the page. The body is read as a stream and the fetch aborted once it grows
// past `maxBytes`; `timeoutMs` bounds the whole request, the browser's redirects included.
// When it ends, the bytes go into buffers the backend hands out (pt_fetch_buffer) and
// pt_fetch_done says how it went: failed 0 with the HTTP status, or failed 1 with the reason.
// clang-format off
EM_JS(void, pt_fetch_start, (int handle, const char* url, double maxBytes, double timeoutMs), {
  const address = UTF8ToString(url);
  const fetches = Module.ptFetches || (Module.ptFetches = new Map());
  const controller = new AbortController();
  const entry = { controller: controller, why: "" };
  fetches.set(handle, entry);
  const timer = setTimeout(function() { entry.why = "timed out"; controller.abort(); }, timeoutMs);
  const put = function(which, bytes) {
    const at = _pt_fetch_buffer(handle, which, bytes.length);
    if (at) new Uint8Array(wasmMemory.buffer, at, bytes.length).set(bytes);
  };
  const finish = function(status, failed, finalUrl, bytes) {
    clearTimeout(timer);
    if (fetches.get(handle) !== entry) return;
    fetches.delete(handle);
    put(0, bytes);
    put(1, new TextEncoder().encode(finalUrl));
    _pt_fetch_done(handle, status, failed);
  };
  const tooLarge = function() {
    entry.why = "response too large";
    controller.abort();
    throw new Error(entry.why);
  };
  (async function() {
    try {
      const response = await fetch(address, { signal: controller.signal, credentials: "omit",
                                              redirect: "follow" });
      if (Number(response.headers.get("Content-Length") || 0) > maxBytes) tooLarge();
      const chunks = [];
      let total = 0;
      if (response.body) {
        const reader = response.body.getReader();
        for (;;) {
          const part = await reader.read();
          if (part.done) break;
          total += part.value.length;
          if (total > maxBytes) tooLarge();
          chunks.push(part.value);
        }
      }
      const body = new Uint8Array(total);
      let at = 0;
      for (const c of chunks) { body.set(c, at); at += c.length; }
      finish(response.status, 0, response.url || address, body);
    } catch (e) {
      const why = entry.why || ("network error: " + (e && e.message ? e.message : String(e)));
      finish(0, 1, address, new TextEncoder().encode(why));
    }
  })();
});

// Aborts a fetch; its callback never comes.
EM_JS(void, pt_fetch_abort, (int handle), {
  const fetches = Module.ptFetches;
  const entry = fetches && fetches.get(handle);
  if (!entry) return;
  fetches.delete(handle);
  entry.controller.abort();
});
// clang-format on

extern "C" {
EMSCRIPTEN_KEEPALIVE char* pt_fetch_buffer(int handle, int which, int size);
EMSCRIPTEN_KEEPALIVE void pt_fetch_done(int handle, int status, int failed);
}

namespace pt {
namespace {

class FetchBackend : public NetBackend {
 public:
  ~FetchBackend() override {
    for (auto it = PageFetches().begin(); it != PageFetches().end();) {
      if (it->second.backend == this) {
        pt_fetch_abort(it->first);
        it = PageFetches().erase(it);
      } else
        ++it;
    }
  }

  void Start(const NetRequestOrder& order) override {
    const std::string host = UrlHost(order.url);
    if (IsReservedInvalidHost(host)) {
      // As natively: the offline default addresses fail at once, with no lookup.
      done_.push_back(FailedTransfer(
          order.id, RequestResult::ConnectionError,
          "could not resolve host: '" + host + "' (the reserved name \"invalid\" never resolves)"));
      return;
    }
    if (!emscripten_is_main_browser_thread()) {
      // The page's callbacks come back on the page's thread only.
      done_.push_back(FailedTransfer(order.id, RequestResult::ConnectionError,
                                     "web requests are made on the page's main thread only"));
      return;
    }
    static int nextHandle = 1;
    const int handle = nextHandle++;
    PageFetch& fetch = PageFetches()[handle];
    fetch.backend = this;
    fetch.order = order;
    const size_t cap = order.image ? order.limits.maxImageBytes : order.limits.maxTextBytes;
    pt_fetch_start(handle, order.url.c_str(), static_cast<double>(cap),
                   order.limits.timeout * 1000.0);
  }

  void Cancel(uint64_t id) override {
    std::erase_if(done_, [&](const NetCompletion& c) { return c.id == id; });
    for (auto it = PageFetches().begin(); it != PageFetches().end(); ++it)
      if (it->second.backend == this && it->second.order.id == id) {
        pt_fetch_abort(it->first);
        PageFetches().erase(it);
        return;
      }
  }

  void Take(std::vector<NetCompletion>& out, std::chrono::steady_clock::time_point) override {
    for (auto& c : done_) out.push_back(std::move(c));
    done_.clear();
  }

  // The page's callbacks run only between frames: waiting inside one would never see them.
  bool CanWait() const override { return false; }

  void Finished(PageFetch& fetch, int status, bool failed) {
    const NetRequestOrder& order = fetch.order;
    if (failed) {
      done_.push_back(
          FailedTransfer(order.id, RequestResult::ConnectionError, std::move(fetch.body)));
      return;
    }
    std::string why;
    if (fetch.finalUrl != order.url && !RedirectAllowed(order.url, fetch.finalUrl, why)) {
      done_.push_back(FailedTransfer(order.id, RequestResult::ConnectionError, why, status));
      return;
    }
    // Decoded here, on the page's thread between frames; the pictures are small.
    done_.push_back(FinishTransfer(order, status, std::move(fetch.body)));
  }

 private:
  std::vector<NetCompletion> done_;
};

}  // namespace

std::unique_ptr<NetBackend> MakeDefaultNetBackend(NetDriving) {
  return std::make_unique<FetchBackend>();
}

}  // namespace pt

extern "C" {

// Room for a finished fetch's body (which 0) or final address (which 1); null when the fetch
// is no longer wanted.
EMSCRIPTEN_KEEPALIVE char* pt_fetch_buffer(int handle, int which, int size) {
  auto it = pt::PageFetches().find(handle);
  if (it == pt::PageFetches().end() || size < 0) return nullptr;
  std::string& buffer = which == 0 ? it->second.body : it->second.finalUrl;
  buffer.assign(static_cast<size_t>(size), '\0');
  return buffer.data();
}

EMSCRIPTEN_KEEPALIVE void pt_fetch_done(int handle, int status, int failed) {
  auto it = pt::PageFetches().find(handle);
  if (it == pt::PageFetches().end()) return;
  pt::PageFetch fetch = std::move(it->second);
  pt::PageFetches().erase(it);
  fetch.backend->Finished(fetch, status, failed != 0);
}
}
#endif
