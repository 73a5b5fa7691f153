#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace pt {

// A set of layers as bits (layer i is bit i). Scenes write it as a number or as a list of
// layer names.
struct LayerMask {
  uint32_t value = 0;

  LayerMask() = default;
  LayerMask(uint32_t v) : value(v) {}
  operator uint32_t() const { return value; }
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }

  // Bits of the named layers of the current engine's settings; unknown names are logged.
  static uint32_t GetMask(const std::vector<std::string>& names);
  template <class... Names>
  static uint32_t GetMask(const std::string& first, const Names&... rest) {
    return GetMask(std::vector<std::string>{first, std::string(rest)...});
  }
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
};

// Every layer but "Ignore Raycast" (layer 2), the default of ray casts and overlap tests.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
inline constexpr uint32_t kAllLayers = ~0u;

template <>
struct FieldTraits<LayerMask> {
  static bool Read(const Json& j, LayerMask& out, LoadContext& ctx, std::string& err);
  static Json Write(const LayerMask& v, DumpContext&) { return v.value; }
};

}  // namespace pt
