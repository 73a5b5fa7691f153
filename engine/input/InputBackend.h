#pragma once

namespace pt {

class Input;

// Where input comes from. Called once a frame at the start of the input phase, before the
// frame's edges are fixed; it feeds events into the Input it is given.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual void Poll(Input& input) = 0;
  // While the game's window has lost the focus: waits, handling the device's events, until it
  // has the focus back or a quit is asked for. True when it waited at all.
  virtual bool WaitWhileUnfocused(Input& /*input*/) { return false; }
};

// No devices: state comes only from the input script and from tests.
class HeadlessInputBackend final : public InputBackend {
 public:
  void Poll(Input&) override {}
};

}  // namespace pt
