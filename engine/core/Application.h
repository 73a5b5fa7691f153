#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pt {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The application services the game sees: screen, safe area, links, quitting, the data folder.
class Application {
 public:
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  void SetScreenSize(int w, int h);
  const Rect& SafeArea() const { return safeArea_; }
  void SetSafeArea(const Rect& r) {
    safeArea_ = r;
    safeAreaSet_ = true;
  }
  float Dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi; }
  // Seconds before the screen dims; -1 never sleeps, -2 the system setting.
  int SleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

  const std::string& PersistentDataPath() const { return dataPath_; }
  void SetPersistentDataPath(const std::string& path) { dataPath_ = path; }
  const std::string& AssetsPath() const { return assetsPath_; }
  void SetAssetsPath(const std::string& path) { assetsPath_ = path; }

  // Opens an http, https or store ("market://") link in the system's handler. Other schemes
  // are refused with an error line. Returns whether the link was handed on.
  bool OpenURL(const std::string& url);
  // Every link opened in this run, in order (tests and the state dump read it).
  const std::vector<std::string>& OpenedLinks() const { return opened_; }
  // Headless runs record links without starting anything.
  void SetLinkOpener(std::function<bool(const std::string&)> opener) {
    opener_ = std::move(opener);
  }

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  bool IsFocused() const { return focused_; }
  bool IsPaused() const { return paused_; }
  void SetFocusedFlag(bool f) { focused_ = f; }
  void SetPausedFlag(bool p) { paused_ = p; }

  static bool IsAllowedLink(const std::string& url);

 private:
  int width_ = 1280, height_ = 720;
  Rect safeArea_{0, 0, 1280, 720};
  bool safeAreaSet_ = false;
  float dpi_ = 160;
  int sleepTimeout_ = -2;
  std::string dataPath_, assetsPath_;
  std::vector<std::string> opened_;
  std::function<bool(const std::string&)> opener_;
  bool quitRequested_ = false, focused_ = true, paused_ = false;
};

}  // namespace pt
