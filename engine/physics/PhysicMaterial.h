#pragma once
#include <cstdint>
#include <string>

#include "engine/core/FieldTraits.h"

namespace pt {

// How two touching materials combine a value: the average, the smaller, the product or the
// larger. When the two sides ask for different ways, the later in this list wins.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// The surface of a collider: how it rubs and how it bounces. Bullet keeps one friction value
// per contact: `staticFriction` is used for contacts that start between surfaces at rest
// against each other, `dynamicFriction` for the others. `wallFriction`, when not negative,
// replaces both on surfaces steeper than 60 degrees (a dog slides along walls and still grips
// the ground and the ramp).
struct PhysicMaterial {
  float dynamicFriction = 0.5f;
  float staticFriction = 0.5f;
  float bounciness = 0.0f;  // 0 no bounce, 1 bounces back at full speed
  float wallFriction = -1.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // Combines one value of two materials by the winning way.
  static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
  // Reads a material from data: an object of the fields above, each optional (missing ones keep
  // the values of `out`); combine modes by name ("Average", "Minimum", "Multiply", "Maximum").
  // `keys`, when given, gets a bit (in field order) for each field the data names.
  static bool FromJson(const Json& j, PhysicMaterial& out, std::string& err,
                       uint32_t* keys = nullptr);
  Json ToJson() const;
  // The place of a field in the list above (0-5), or -1.
  static int FieldIndex(const std::string& key);
  bool operator==(const PhysicMaterial&) const = default;
};

// A collider's material: the fields it sets itself over the world's default material (the
// "defaultMaterial" of settings.json's "physics" section). Unset, it is the default.
struct ColliderMaterial {
  static constexpr uint32_t kAll = 0x3F;
  uint32_t keys = 0;  // which fields of `value` are the collider's own, in field order
  PhysicMaterial value;

  bool IsSet() const { return keys != 0; }
  void Set(const PhysicMaterial& m) {
    value = m;
    keys = kAll;
  }
  PhysicMaterial Over(const PhysicMaterial& base) const;
  // The fields it sets, as scene data writes them (null when unset).
  Json ToJson() const;
};

template <>
struct FieldTraits<ColliderMaterial> {
  static bool Read(const Json& j, ColliderMaterial& out, LoadContext&, std::string& err) {
    if (j.is_null()) {
      out.keys = 0;
      return true;
    }
    uint32_t keys = 0;
    if (!PhysicMaterial::FromJson(j, out.value, err, &keys)) return false;
    out.keys |= keys;
    return true;
  }
  static Json Write(const ColliderMaterial& v, DumpContext&) { return v.ToJson(); }
};

}  // namespace pt
