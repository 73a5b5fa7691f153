/*
 * Turns surface materials into JSON and back, lays a collider's own fields over a base material
 * and works out the value two touching surfaces share. FromJson reports which fields the data
 * named as a bit mask; ColliderMaterial keeps such a mask, Over uses it to choose between own and
 * base values, and its ToJson uses it to write back just the own fields. Bit numbers, the name
 * tables and the enum values have to stay in step.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>
#include <array>

namespace pt {
namespace {

// Indexed by enum value when writing and searched for that value when reading, so the order must
// match PhysicMaterialCombine.
constexpr std::array<const char*, 4> kCombineNames = {"Average", "Minimum", "Multiply", "Maximum"};
// A field's position here is its bit number in the masks: wallFriction is entry 3, hence 8u in
// Over. A new field also needs its bit in kAll.
constexpr std::array<const char*, 6> kFields = {"dynamicFriction", "staticFriction",
                                                "bounciness",      "wallFriction",
                                                "frictionCombine", "bounceCombine"};

}  // namespace

// The larger enum value picks the way, so argument order doesn't matter: 0.5 with Average against
// 0.2 with Multiply gives 0.1.
float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b,
                              PhysicMaterialCombine modeB) {
  switch (std::max(modeA, modeB)) {
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
    default:
      return (a + b) * 0.5f;
  }
}

int PhysicMaterial::FieldIndex(const std::string& key) {
  for (size_t i = 0; i < kFields.size(); ++i)
    if (key == kFields[i]) return static_cast<int>(i);
  return -1;
}

// With keys 5 (bits 1 and 4), dynamicFriction and bounciness come from value and the rest from
// base.
PhysicMaterial ColliderMaterial::Over(const PhysicMaterial& base) const {
  if (keys == kAll) return value;
  PhysicMaterial m = base;
  if (keys & 1u) m.dynamicFriction = value.dynamicFriction;
  if (keys & 2u) m.staticFriction = value.staticFriction;
  if (keys & 4u) m.bounciness = value.bounciness;
  if (keys & 8u) m.wallFriction = value.wallFriction;
  if (keys & 16u) m.frictionCombine = value.frictionCombine;
  if (keys & 32u) m.bounceCombine = value.bounceCombine;
  return m;
}

Json ColliderMaterial::ToJson() const {
  if (!IsSet()) return Json();
  const Json all = value.ToJson();
  Json own = Json::object();
  // Each key PhysicMaterial::ToJson writes must be in kFields, or FieldIndex would give -1 as the
  // shift count.
  for (const auto& [key, field] : all.items())
    if (keys & (1u << PhysicMaterial::FieldIndex(key))) own[key] = field;
  return own;
}

bool PhysicMaterial::FromJson(const Json& j, PhysicMaterial& out, std::string& err,
                              uint32_t* keys) {
  if (!j.is_object()) {
    err = "expected a material object";
    return false;
  }
  // Fields are read into a copy, so a failure part way leaves both out and keys untouched.
  PhysicMaterial m = out;
  uint32_t named = 0;
  for (const auto& [key, value] : j.items()) {
    if (FieldIndex(key) >= 0) named |= 1u << FieldIndex(key);
    float* number = key == "dynamicFriction"  ? &m.dynamicFriction
                    : key == "staticFriction" ? &m.staticFriction
                    : key == "bounciness"     ? &m.bounciness
                    : key == "wallFriction"   ? &m.wallFriction
                                              : nullptr;
    PhysicMaterialCombine* mode = key == "frictionCombine" ? &m.frictionCombine
                                  : key == "bounceCombine" ? &m.bounceCombine
                                                           : nullptr;
    if (number) {
      if (!value.is_number()) {
        err = "material \"" + key + "\": expected a number";
        return false;
      }
      *number = value.get<float>();
    } else if (mode) {
      // Checked to be a string first, since get<std::string> throws on other types. The match is
      // case-sensitive.
      auto it = value.is_string() ? std::find(kCombineNames.begin(), kCombineNames.end(),
                                              value.get<std::string>())
                                  : kCombineNames.end();
      if (it == kCombineNames.end()) {
        err = "material \"" + key + "\": expected Average, Minimum, Multiply or Maximum, got " +
              value.dump();
        return false;
      }
      *mode = static_cast<PhysicMaterialCombine>(it - kCombineNames.begin());
    } else {
      err = "material: unknown field \"" + key + "\"";
      return false;
    }
  }
  // Tests the merged result, so a bad value already in out fails too. wallFriction is left out
  // because a negative one means it is not in use.
  if (m.dynamicFriction < 0 || m.staticFriction < 0 || m.bounciness < 0 || m.bounciness > 1) {
    err = "material: frictions must be at least 0 and bounciness 0 to 1";
    return false;
  }
  out = m;
  if (keys) *keys = named;
  return true;
}

Json PhysicMaterial::ToJson() const {
  return Json{{"dynamicFriction", dynamicFriction},
              {"staticFriction", staticFriction},
              {"bounciness", bounciness},
              {"wallFriction", wallFriction},
              {"frictionCombine", kCombineNames[static_cast<int>(frictionCombine)]},
              {"bounceCombine", kCombineNames[static_cast<int>(bounceCombine)]}};
}

}  // namespace pt
