#include "engine/core/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace pt {

void Application::SetScreenSize(int w, int h) {
  width_ = w;
  height_ = h;
  if (!safeAreaSet_) safeArea_ = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
}

bool Application::IsAllowedLink(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "market://"})
    if (url.rfind(scheme, 0) == 0) {
      // Control characters have no place in a link and could confuse the handler.
      for (unsigned char ch : url)
        if (ch < 0x20 || ch == 0x7f) return false;
      return true;
    }
  return false;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsAllowedLink(url)) {
    Log::Error("OpenURL: refused link '" + url + "' (only http, https and market links open)");
    return false;
  }
  opened_.push_back(url);
  Log::Info("OpenURL: " + url);
  if (opener_) return opener_(url);
#ifdef __EMSCRIPTEN__
  // In the browser the link opens in a new tab; the address goes in as a string argument, never
  // as script text.
  MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
#else
  // No shell: the link is one argument of xdg-open.
  pid_t pid;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
      0) {
    Log::Warning("OpenURL: no xdg-open to open " + url);
    return false;
  }
  return true;
#endif
}

}  // namespace pt
