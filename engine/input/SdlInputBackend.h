#pragma once
#include <memory>

#include "engine/input/InputBackend.h"

namespace pt {

// Input from SDL: keyboard, mouse, touch screen and game controllers, plus the window events
// that concern the whole game (focus, close). The window itself belongs to the renderer, which
// hands its fullscreen toggle and resize reaction to Input::SetWindowCallbacks. This backend
// pumps SDL's event queue once a frame, so nothing else should poll it.
//
// Mouse events that SDL makes up from touches are dropped (a finger is already a touch), as
// are touch events made up from the mouse (the mouse stands in for a finger by itself when
// there is no touch screen).
class SdlInputBackend final : public InputBackend {
 public:
  SdlInputBackend();
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  void Poll(Input& input) override;
  bool WaitWhileUnfocused(Input& input) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pt
