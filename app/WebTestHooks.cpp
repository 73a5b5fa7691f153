// What the browser test reads and does from the page's script. Only in pawtown-test, the
// browser build made for tools/web/test; the game itself has none of it.
#if defined(__EMSCRIPTEN__) && defined(PAWTOWN_WEB_TEST)
#include <emscripten.h>

#include <string>

#include "app/WebPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/StateDump.h"
#include "engine/input/InputScript.h"
#include "game/state/PlayerPrefsKey.h"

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
}
#endif
