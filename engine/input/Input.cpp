/*
 * Runs the input phase once a frame from an engine hook: the backend is polled, feeders add their
 * events, Commit fixes the frame's state, and pointer listeners then receive its edges.
 * Application events take a separate path, straight to the engine.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace pt {

Input::Input(Engine& engine) : engine_(engine), backend_(std::make_unique<HeadlessInputBackend>()) {
  hook_ = engine.AddPhaseHook(Phase::Input, [this] { RunFrame(); });
}

// The hook captures `this`, so it must be gone before the object is.
Input::~Input() {
  engine_.RemovePhaseHook(hook_);
}

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
  // Null restores the headless backend, so backend_ is never empty.
  backend_ = backend ? std::move(backend) : std::make_unique<HeadlessInputBackend>();
}

int Input::AddFrameFeeder(std::function<void()> feeder) {
  int id = nextId_++;
  feeders_.emplace_back(id, std::move(feeder));
  return id;
}

void Input::RemoveFrameFeeder(int id) {
  std::erase_if(feeders_, [id](const auto& f) { return f.first == id; });
}

int Input::AddPointerPressListener(std::function<void(const PointerEvent&)> listener) {
  int id = nextId_++;
  listeners_.push_back({id, true, std::move(listener)});
  return id;
}

int Input::AddPointerReleaseListener(std::function<void(const PointerEvent&)> listener) {
  int id = nextId_++;
  listeners_.push_back({id, false, std::move(listener)});
  return id;
}

void Input::RemovePointerListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Input::SendAppEvent(AppEvent event) {
  Notify({.kind = InputEvent::Kind::App, .app = event});
  switch (event) {
    case AppEvent::Pause:
      engine_.SendPause(true);
      break;
    case AppEvent::Resume:
      engine_.SendPause(false);
      break;
    case AppEvent::FocusLost:
      // Comes before the focus hooks, so they already see everything released.
      ReleaseAll();
      engine_.SendFocus(false);
      break;
    case AppEvent::Focus:
      engine_.SendFocus(true);
      break;
    case AppEvent::Quit:
      engine_.App().Quit();
      break;
  }
}

void Input::RunFrame() {
  SetScreenHeight(engine_.App().ScreenHeight());
  inPhase_ = true;
  backend_->Poll(*this);
  // Copies: a feeder or listener may add or remove others while it runs.
  auto feeders = feeders_;
  for (auto& [id, feeder] : feeders) feeder();
  inPhase_ = false;
  // Feeders must have run by now, or their events would miss this frame's edges.
  Commit(engine_.GetTime().UnscaledDeltaTime());

  if (PointerEdges().empty() || listeners_.empty()) return;
  // A listener removed during this loop is still called for the remaining edges of the frame.
  auto listeners = listeners_;
  for (const auto& edge : PointerEdges()) {
    PointerEvent event{edge.position, edge.fingerId};
    for (auto& l : listeners)
      if (l.press == edge.pressed) l.fn(event);
  }
}

}  // namespace pt
