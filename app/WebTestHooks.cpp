// What the browser test reads and does from the page's script. Only in pawtown-test, the
// browser build made for tools/web/test; the game itself has none of it.
#if defined(__EMSCRIPTEN__) && defined(PAWTOWN_WEB_TEST)
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/WebPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/StateDump.h"
#include "engine/input/InputScript.h"
#include "engine/net/WebRequest.h"
#include "game/state/PlayerPrefsKey.h"

namespace {
// The page's requests, kept for the life of the page.
std::vector<pt::WebRequest>& PageRequests() {
  static std::vector<pt::WebRequest> requests;
  return requests;
}
}  // namespace

extern "C" {

// The state dump (as --state-out writes it) with the app's pause and focus, as JSON text
// valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pawtown_state_json() {
  static std::string text;
  pt::Engine* engine = pt::app::BrowserEngine();
  if (!engine) return "{}";
  nlohmann::json state = pt::DumpState(*engine);
  state["app"] = {{"paused", engine->App().IsPaused()}, {"focused", engine->App().IsFocused()}};
  text = state.dump();
  return text.c_str();
}

// Lines of an input script (--input's format), applied at their frames from now on.
EMSCRIPTEN_KEEPALIVE void pawtown_input(const char* lines) {
  if (pt::Engine* engine = pt::app::BrowserEngine())
    engine->GetService<pt::InputScript>().LoadText(lines, "page");
}

// The game's own ways of changing the player's progress, as the HUD and the menu call them.
EMSCRIPTEN_KEEPALIVE void pawtown_add_coins(int coins) {
  if (pt::app::BrowserEngine()) PlayerPrefsKey::AddGameCoins(coins);
}

EMSCRIPTEN_KEEPALIVE void pawtown_select_dog(int dog) {
  if (pt::app::BrowserEngine()) PlayerPrefsKey::SelectDog(dog);
}

// Web requests through engine/net as the game makes them: pawtown_fetch starts one (an image
// request when `image` is not 0) and returns its number, pawtown_fetch_state reads it as JSON
// text valid until the next call, pawtown_fetch_release cancels it.
EMSCRIPTEN_KEEPALIVE int pawtown_fetch(const char* url, int image) {
  if (!pt::app::BrowserEngine()) return -1;
  PageRequests().push_back(image ? pt::WebRequest::GetImage(url) : pt::WebRequest::Get(url));
  return static_cast<int>(PageRequests().size()) - 1;
}

EMSCRIPTEN_KEEPALIVE const char* pawtown_fetch_state(int index) {
  static std::string text;
  if (index < 0 || static_cast<size_t>(index) >= PageRequests().size()) return "{}";
  const pt::WebRequest& r = PageRequests()[static_cast<size_t>(index)];
  nlohmann::json state = {{"result", pt::RequestResultName(r.Result())},
                          {"status", r.Status()},
                          {"error", r.Error()},
                          {"bytes", r.Text().size()},
                          {"text", r.Text().substr(0, 200)}};
  if (auto picture = r.Image()) state["image"] = {picture->width, picture->height};
  // A body need not be UTF-8 (a picture's bytes): such text is shown with replacement marks.
  text = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void pawtown_fetch_release(int index) {
  if (index >= 0 && static_cast<size_t>(index) < PageRequests().size())
    PageRequests()[static_cast<size_t>(index)].Release();
}
}
#endif
