#pragma once
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"

namespace pt::app {

// Chooses and installs the machine-facing halves of the engine modules (window and GL, input
// device, sound device, preferences) for a windowed or a headless run.
class Backends {
 public:
  // False with a message for the player when the run cannot start (no display, say).
  bool Install(Engine& engine, const Options& options, std::string& error);
  // After each frame: screenshots and presenting.
  void AfterFrame(Engine& engine, const Options& options);
  // Before the engine goes: files the run was asked to write. False when a screenshot or the
  // sound file could not be written (each is reported).
  bool Shutdown(Engine& engine, const Options& options);
  bool Windowed() const { return windowed_; }

 private:
  void TakeScreenshot(Engine& engine, const Options& options);

  bool windowed_ = false;
  bool screenshotTaken_ = false;
  bool failedFiles_ = false;
};

}  // namespace pt::app
