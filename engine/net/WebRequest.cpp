/*
 * The game's handle on one request: Send obtains a shared state from the current engine's
 * NetService, and the getters read whatever the service has written there, or fixed values once
 * the handle is empty.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Engine.h"
#include "engine/net/NetService.h"

namespace pt {

namespace {
const std::string kEmpty;
const std::string kReleased = "request released";
}  // namespace

WebRequest WebRequest::Send(const std::string& url, bool image) {
  return WebRequest(Engine::Current().GetService<NetService>().Send(url, image));
}

WebRequest WebRequest::Get(const std::string& url) {
  return Send(url, false);
}
WebRequest WebRequest::GetImage(const std::string& url) {
  return Send(url, true);
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // Cancels the request held until now. The move then empties `other`, so its destructor cancels
    // nothing.
    Release();
    state_ = std::move(other.state_);
  }
  return *this;
}

void WebRequest::Release() {
  if (!state_) return;
  if (state_->result == RequestResult::InProgress) {
    // Both tests are needed: the service clears the inner pointer before its shared pointer goes.
    if (auto service = state_->service.lock(); service && *service) (*service)->Cancel(*state_);
    // A routine waiting on this request holds the state itself, so it needs a final result to
    // resume.
    state_->result = RequestResult::ConnectionError;
    state_->error = kReleased;
  }
  state_.reset();
}

RequestResult WebRequest::Result() const {
  return state_ ? state_->result : RequestResult::ConnectionError;
}
const std::string& WebRequest::Error() const {
  return state_ ? state_->error : kReleased;
}
const std::string& WebRequest::Text() const {
  return state_ ? state_->body : kEmpty;
}
const std::string& WebRequest::Url() const {
  return state_ ? state_->url : kEmpty;
}

}  // namespace pt
