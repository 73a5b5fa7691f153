#pragma once
// The browser build's side of the app (compiled only for WebAssembly): the browser's frame
// loop, the tab's visibility as the app's pause and resume, and the page's hooks into the game.
#include <functional>

namespace pt {
class Engine;
}

namespace pt::app {

#ifdef __EMSCRIPTEN__
// Runs the game from the browser's animation frames: `step` each frame until it returns false,
// then `finish` and the end of the program. A hidden tab pauses the game as a phone app going
// to the background does (the browser runs no frames there) and writes the data folder back to
// persistent storage; shown again, the game resumes and `resetClock` keeps the time away out
// of game time. Does not return.
[[noreturn]] void RunInBrowser(Engine& engine, std::function<bool()> step,
                               std::function<int()> finish, std::function<void()> resetClock);
// The engine RunInBrowser runs, or null before it starts.
Engine* BrowserEngine();
#endif

}  // namespace pt::app
