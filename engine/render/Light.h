#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// The sun (directional: shines along its transform's forward) or a lamp (point: lights what is
// within `range`). Intensity, colour and range may change every frame (flickering fires).
class Light : public Component {
 public:
  enum class Type { Spot = 0, Directional = 1, Point = 2 };
  Type type = Type::Point;
  Vec4 color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  bool shadows = true;  // the sun casts the scene's shadows

  static void Reflect(TypeBuilder<Light>& t);
  void Awake() override;

  float GetIntensity() const { return intensity; }
  void SetIntensity(float value) { intensity = value; }
};

// A lamp's visible cone of light: a soft, glowing cone hanging down its transform's -y
// (along +z when `alongForward`), drawn additively. Switched on and off by enabling it.
class LightBeam : public Component {
 public:
  Vec4 color{1, 0.9f, 0.6f, 0.35f};
  float length = 4;
  float angle = 35;        // full opening angle, degrees
  float topRadius = 0.1f;  // width at the lamp
  bool alongForward = false;

  static void Reflect(TypeBuilder<LightBeam>& t);
  void Awake() override;
  void TurnOn() { SetEnabled(true); }
  void TurnOff() { SetEnabled(false); }
  bool IsOn() const { return IsActiveAndEnabled(); }
};

}  // namespace pt
