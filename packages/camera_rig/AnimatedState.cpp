#include "packages/camera_rig/AnimatedState.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace pt {

std::string AnimatedStateName(const Component& animated) {
  nlohmann::json entry = nlohmann::json::object();
  animated.DumpState(entry);
  auto state = entry.find("state");
  if (state == entry.end() || !state->is_object()) return "";
  auto name = state->find("name");
  return name != state->end() && name->is_string() ? name->get<std::string>() : "";
}

}  // namespace pt
