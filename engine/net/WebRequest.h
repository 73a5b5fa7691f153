#pragma once
#include <coroutine>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/image/Picture.h"
#include "engine/net/NetBackend.h"

namespace pt {

class NetService;

// One request's state, changed only on the main thread.
struct RequestState {
  uint64_t id = 0;
  std::string url;
  bool image = false;
  RequestResult result = RequestResult::InProgress;
  long status = 0;
  std::string error;
  std::string body;
  std::shared_ptr<const Picture> picture;
  std::weak_ptr<NetService*> service;  // empty once the service is gone
};

// A text or image GET. The result arrives on the main thread at the start of a frame after the
// one it was sent in. A routine waits for it with `co_await request;`. Release(), or destroying
// the handle (with the routine or component that owns it), cancels a request in progress.
//
//   WebRequest request = WebRequest::Get(url);
//   co_await request;
//   if (request.Result() == RequestResult::Success) Use(request.Text());
class WebRequest {
 public:
  // Sent through the current engine's NetService; only http and https addresses are fetched.
  static WebRequest Get(const std::string& url);
  static WebRequest GetImage(const std::string& url);

  WebRequest() = default;
  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest() { Release(); }

  // Cancels the request when it is still in progress and lets go of its data.
  void Release();

  bool Valid() const { return static_cast<bool>(state_); }
  bool IsDone() const { return !state_ || state_->result != RequestResult::InProgress; }
  // InProgress until delivered; a released handle reads ConnectionError "released".
  RequestResult Result() const;
  const std::string& Error() const;
  long Status() const { return state_ ? state_->status : 0; }
  const std::string& Text() const;
  const std::string& Url() const;
  // The decoded picture of a successful image request, else null.
  std::shared_ptr<const Picture> Image() const { return state_ ? state_->picture : nullptr; }

  // `co_await request` in a routine resumes in the frame the result arrives in.
  bool await_ready() const noexcept { return IsDone(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    std::shared_ptr<RequestState> s = state_;
    h.promise().wait = RoutineWait{RoutineWait::Kind::Until, 0,
                                   [s] { return !s || s->result != RequestResult::InProgress; }};
  }
  void await_resume() const noexcept {}

 private:
  explicit WebRequest(std::shared_ptr<RequestState> s) : state_(std::move(s)) {}
  static WebRequest Send(const std::string& url, bool image);
  std::shared_ptr<RequestState> state_;
};

}  // namespace pt
