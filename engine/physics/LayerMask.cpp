/*
 * Translates between layer names, indices and bit masks through the current engine's settings, and
 * reads masks from JSON. Without an engine the lookups return 0, -1 or an empty string.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace pt {

uint32_t LayerMask::GetMask(const std::vector<std::string>& names) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) {
    Log::Error("LayerMask::GetMask: no engine, so no layer names are known");
    return 0;
  }
  return engine->GetSettings().LayerMask(names);
}

int LayerMask::NameToLayer(const std::string& name) {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSettings().LayerIndex(name) : -1;
}

std::string LayerMask::LayerToName(int layer) {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSettings().LayerName(layer) : std::string();
}

// The accepted forms are tried in order, and `out` is written only on success, so a failed read
// leaves the old mask in place.
bool FieldTraits<LayerMask>::Read(const Json& j, LayerMask& out, LoadContext&, std::string& err) {
  if (j.is_number_integer()) {
    // Masks are written as signed 32-bit numbers too (-1 is every layer).
    out.value = static_cast<uint32_t>(j.get<int64_t>());
    return true;
  }
  if (j.is_object() && j.contains("value") && j["value"].is_number_integer()) {
    out.value = static_cast<uint32_t>(j["value"].get<int64_t>());
    return true;
  }
  if (j.is_array()) {
    std::vector<std::string> names;
    for (const auto& n : j) {
      if (!n.is_string()) {
        err = "expected layer names";
        return false;
      }
      names.push_back(n.get<std::string>());
    }
    // Names become bits at this moment, so the engine's layer settings must be in place before the
    // data is read. With no engine the mask is 0 and the read still succeeds.
    out.value = LayerMask::GetMask(names);
    return true;
  }
  err = "expected a layer mask (a number or a list of layer names)";
  return false;
}

}  // namespace pt
