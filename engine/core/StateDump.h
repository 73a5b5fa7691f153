#pragma once
#include <nlohmann/json.hpp>

namespace pt {

class Engine;

// The --state-out dump: frame, time, scenes, every object with its components' fields, and the
// sections modules add (such as "prefs"). Same run, same bytes.
nlohmann::json DumpState(Engine& engine);

}  // namespace pt
