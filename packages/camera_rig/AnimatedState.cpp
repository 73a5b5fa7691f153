/*
 * Asks a component for its state dump and picks a state name out of that JSON.
 */
#include "packages/camera_rig/AnimatedState.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace pt {
namespace {

std::string NameOf(const nlohmann::json& entry, const char* key) {
  auto state = entry.find(key);
  // A missing or wrongly typed entry gives "" instead of a JSON exception, so the caller can fall
  // back.
  if (state == entry.end() || !state->is_object()) return "";
  auto name = state->find("name");
  return name != state->end() && name->is_string() ? name->get<std::string>() : "";
}

}  // namespace

std::string AnimatedStateName(const Component& animated) {
  nlohmann::json entry = nlohmann::json::object();
  animated.DumpState(entry);
  std::string next = NameOf(entry, "nextState");
  return next.empty() ? NameOf(entry, "state") : next;
}

}  // namespace pt
