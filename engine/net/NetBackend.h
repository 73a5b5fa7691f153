#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Picture.h"

namespace pt {

// How a web request ended, as the game sees it.
enum class RequestResult {
  InProgress,
  Success,
  ConnectionError,      // no answer, refused, timed out, too large, refused redirect, bad address
  ProtocolError,        // the server answered with a status of 400 or more
  DataProcessingError,  // an image body that does not decode
};
const char* RequestResultName(RequestResult result);

// Limits and trust for one request, read from the settings when it is sent.
struct NetLimits {
  double connectTimeout = 10.0;  // seconds
  double timeout = 30.0;         // seconds, the whole transfer
  size_t maxTextBytes = 1u << 20;
  size_t maxImageBytes = 8u << 20;
  int maxImageSide = 4096;
  int maxRedirects = 5;
  std::string caFile;  // empty: the system's certificate store
};

struct NetRequestOrder {
  uint64_t id = 0;
  std::string url;
  bool image = false;  // decode the body into a picture on the worker
  NetLimits limits;
};

// A finished request, made on the backend's thread and handed to the main thread.
struct NetCompletion {
  uint64_t id = 0;
  RequestResult result = RequestResult::ConnectionError;
  long status = 0;
  std::string error;
  std::string body;
  std::shared_ptr<const Picture> picture;
};

// Runs requests away from the main thread. The engine's default speaks HTTP through libcurl;
// tests may put their own in place with NetService::SetBackend. Start and Cancel are called on
// the main thread; Take may be called from it while the backend works on.
class NetBackend {
 public:
  virtual ~NetBackend() = default;
  virtual void Start(const NetRequestOrder& order) = 0;
  // The request's completion is dropped; it may already have been taken.
  virtual void Cancel(uint64_t id) = 0;
  // Moves finished requests into `out`. When none is ready, waits for one until `deadline`
  // (a deadline in the past only looks).
  virtual void Take(std::vector<NetCompletion>& out,
                    std::chrono::steady_clock::time_point deadline) = 0;
  // Whether Take can wait for a result at all. The browser's results arrive only between
  // frames, so there exact runs deliver what has arrived rather than wait.
  virtual bool CanWait() const { return true; }
};

// Turns a transfer that finished into what the game sees: the status class, the size limits
// and, for images, decoding (with the side limit checked before any pixels are made).
NetCompletion FinishTransfer(const NetRequestOrder& order, long status, std::string body);
// A request that ended without a usable answer.
NetCompletion FailedTransfer(uint64_t id, RequestResult result, std::string error, long status = 0);
// Whether a redirect from `from` to `to` may be followed: http(s) only, never from https to
// plain http. `error` says why not.
bool RedirectAllowed(const std::string& from, const std::string& to, std::string& error);
// The scheme of an address in lower case ("" when it has none).
std::string UrlScheme(const std::string& url);
// The host of an absolute address, lower case, without user, port or brackets ("" when none).
std::string UrlHost(const std::string& url);
// Whether the host is under the reserved top-level name "invalid", which never resolves.
bool IsReservedInvalidHost(const std::string& host);

}  // namespace pt
