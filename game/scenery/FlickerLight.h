#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"

// Makes its light flicker like a fire: the intensity moves linearly to a random target in
// [`MinLightIntensity`, `MaxLightIntensity`] over `AccelerateTime` seconds, then picks the next.
class FlickerLight : public pt::Component {
 public:
  float MinLightIntensity = 0.5f;
  float MaxLightIntensity = 2.3f;
  float AccelerateTime = 0.15f;
  float _targetIntensity = 1.0f;
  float _lastIntensity = 1.0f;
  float _timePassed = 0;

  static void Reflect(pt::TypeBuilder<FlickerLight>& t);
  void Start() override;
  void FixedUpdate() override;

 private:
  pt::Handle<pt::Light> light_;
};
