/*
 * Reads argv from left to right into an Options, one flag and at most one value at a time, and
 * builds the file and folder names that depend on the options. Numbers, sizes and rectangles go
 * through small parsers that refuse a text with anything left over. The first bad flag or value
 * ends the parse with a message, and what came before it is already stored. Rules that span two
 * flags are checked after the last argument, so the flags can come in any order.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "app/SettingOverrides.h"
#include "packages/ad_networks/AdBehaviour.h"

namespace pt::app {
namespace {

// The whole text as a number of type T: no sign where T has none, nothing after it, and
// refused (not saturated) beyond the type's range.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, out);
  // from_chars takes no leading space or '+' and stops at the first character that is not part of
  // the number: "12a" reads 12 but leaves stop before end, so it is refused.
  return ec == std::errc() && stop == end && !text.empty();
}

bool ParseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char tail;
  // The extra %c catches trailing text: "1280x720" converts two items, "1280x720p" three and
  // "1280x" one, so only a count of 2 passes. w and h are written only once both sizes are within
  // 1 to 16384.
  if (std::sscanf(text.c_str(), "%dx%d%c", &a, &b, &tail) != 2 || a <= 0 || b <= 0 || a > 16384 ||
      b > 16384)
    return false;
  w = a;
  h = b;
  return true;
}

bool ParseRect(const std::string& text, Rect& r) {
  char tail;
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &r.x, &r.y, &r.width, &r.height, &tail) != 4)
    return false;
  for (float v : {r.x, r.y, r.width, r.height})
    if (!std::isfinite(v)) return false;  // "nan", "inf" and numbers too large for a float
  // Only the size is held to a sign: "-5,0,100,50" passes, "0,0,-1,50" does not, and a zero width
  // or height is accepted.
  return r.width >= 0 && r.height >= 0;
}

}  // namespace

std::string UsageText() {
  return "Usage: pawtown [options]\n"
         "  --headless                 no window, no GPU, no sound device; 1/30 s frames\n"
         "  --screen WxH               screen size (default 1280x720)\n"
         "  --safe-area X,Y,W,H        safe area of the screen (default the whole screen)\n"
         "  --now \"YYYY-MM-DD HH:MM:SS\" start of the wall clock\n"
         "  --frames N                 stop after N frames\n"
         "  --scene NAME               open NAME first instead of the boot scene\n"
         "  --data-dir DIR             folder for the saved game and caches\n"
         "  --seed N                   seed of the random source\n"
         "  --input FILE               scripted input, one JSON object a line\n"
         "  --record FILE              record every input event, for --input to replay\n"
         "  --state-out FILE           write the game's state as JSON at exit\n"
         "  --state-at N               also write it at the end of frame N (repeatable)\n"
         "  --screenshot FILE          write a PNG of the frame given by --screenshot-frame\n"
         "  --screenshot-frame N       the frame to capture (default the last)\n"
         "  --audio-out FILE           write the whole run's sound as a WAV file\n"
         "  --setting PATH=VALUE       a settings.json value for this run (repeatable)\n"
         "  --ads PRESET               both ad networks: fill, empty, fail, showfail, slow, never\n"
         "  --help                     this text\n";
}

std::string StateAtFile(const std::string& stateOut, int64_t frame) {
  const size_t slash = stateOut.find_last_of('/');
  size_t dot = stateOut.find_last_of('.');
  // A dot starts the extension only inside the file's own name and after its first character. For
  // frame 40, "out.d/state" has its last dot before the slash and gives "out.d/state-40", and
  // ".state" gives ".state-40"; without these checks the number would land in the folder's name or
  // in front of the file's.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1))
    dot = stateOut.size();
  return stateOut.substr(0, dot) + "-" + std::to_string(frame) + stateOut.substr(dot);
}

std::string DefaultDataFolder() {
  // A variable that is set but empty counts as not set; with neither one, the folder is relative
  // to the current directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/pawtown";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/pawtown";
  return ".pawtown";
}

bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    // Kept as typed, so that Recording::ReadHead can tell a value the player gave from a default
    // that happens to be equal.
    out.given.insert(flag);
    // Moves i past the value, so the loop does not read it as a flag. Whatever follows is taken,
    // even with leading dashes: "--scene --headless" asks for a scene named "--headless".
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = flag + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (flag == "--headless") {
      out.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      out.help = true;
    } else if (flag == "--screen") {
      if (!value(v)) return false;
      if (!ParseSize(v, out.screenWidth, out.screenHeight)) {
        error = "--screen wants WIDTHxHEIGHT, for example 1280x720 (got '" + v + "')";
        return false;
      }
    } else if (flag == "--safe-area") {
      if (!value(v)) return false;
      Rect r;
      if (!ParseRect(v, r)) {
        error = "--safe-area wants X,Y,W,H (got '" + v + "')";
        return false;
      }
      out.safeArea = r;
    } else if (flag == "--now") {
      if (!value(v)) return false;
      DateTime t;
      if (!DateTime::Parse(v, t)) {
        error = "--now wants \"YYYY-MM-DD HH:MM:SS\" (got '" + v + "')";
        return false;
      }
      out.now = t;
    } else if (flag == "--state-at") {
      if (!value(v)) return false;
      int64_t n = 0;
      if (!ParseWhole(v, n) || n < 1) {
        error = "--state-at wants a frame number from 1 (got '" + v + "')";
        return false;
      }
      out.stateAt.push_back(n);
    } else if (flag == "--frames" || flag == "--screenshot-frame") {
      if (!value(v)) return false;
      int64_t n = 0;
      // 0 passes here, unlike in --state-at. Negative numbers must not, since -1 in Options means
      // that no frame was given.
      if (!ParseWhole(v, n) || n < 0) {
        error = flag + " wants a whole number from 0 to " +
                std::to_string(std::numeric_limits<int64_t>::max()) + " (got '" + v + "')";
        return false;
      }
      (flag == "--frames" ? out.frames : out.screenshotFrame) = n;
    } else if (flag == "--seed") {
      if (!value(v)) return false;
      if (!ParseWhole(v, out.seed)) {
        error = "--seed wants a whole number from 0 to " +
                std::to_string(std::numeric_limits<uint64_t>::max()) + " (got '" + v + "')";
        return false;
      }
    } else if (flag == "--scene") {
      if (!value(out.scene)) return false;
    } else if (flag == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (flag == "--input") {
      if (!value(out.inputFile)) return false;
    } else if (flag == "--record") {
      if (!value(out.record)) return false;
    } else if (flag == "--state-out") {
      if (!value(out.stateOut)) return false;
    } else if (flag == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (flag == "--audio-out") {
      if (!value(out.audioOut)) return false;
    } else if (flag == "--setting") {
      // Parsed here to report a bad text at once. The text itself is what is kept: Recording
      // writes it to its head and ApplySettingOverrides parses it again.
      SettingOverride parsed;
      if (!value(v) || !SettingOverride::Parse(v, parsed, error)) return false;
      out.settings.push_back(v);
    } else if (flag == "--ads") {
      // The preset is tried on a throwaway value so that a wrong name is reported here;
      // ApplySettingOverrides applies it to the real settings.
      nlohmann::json probe;
      if (!value(out.ads) || !ads::ApplyAdsPreset(probe, out.ads, error)) return false;
    } else {
      error = "unknown option '" + flag + "' (see --help)";
      return false;
    }
  }
  if (!out.stateAt.empty() && out.stateOut.empty()) {
    error = "--state-at needs --state-out FILE (the dumps are named after it)";
    return false;
  }
  if (out.headless && !out.screenshot.empty()) {
    error =
        "--screenshot needs rendering: run without --headless (SDL_VIDEODRIVER=offscreen "
        "renders without a display)";
    return false;
  }
  return true;
}

}  // namespace pt::app
