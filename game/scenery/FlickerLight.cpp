/*
 * Moves a light's intensity from `_lastIntensity` to `_targetIntensity` as `_timePassed` grows,
 * drawing a new target on arrival. The first leg starts at the light's own intensity and heads for
 * the target set on the template; later targets are random.
 */
#include "game/scenery/FlickerLight.h"

#include <cmath>

#include "engine/core/Engine.h"

PT_REGISTER_COMPONENT(FlickerLight);

void FlickerLight::Reflect(pt::TypeBuilder<FlickerLight>& t) {
  using C = FlickerLight;
  t.Field("MinLightIntensity", &C::MinLightIntensity)
      .Field("MaxLightIntensity", &C::MaxLightIntensity)
      .Field("AccelerateTime", &C::AccelerateTime)
      .Field("_targetIntensity", &C::_targetIntensity)
      .Field("_lastIntensity", &C::_lastIntensity)
      .Field("_timePassed", &C::_timePassed);
}

void FlickerLight::Start() {
  light_ = GetComponent<pt::Light>();
  if (pt::Light* l = light_.Get()) _lastIntensity = l->intensity;
  FixedUpdate();
}

void FlickerLight::FixedUpdate() {
  pt::Light* l = light_.Get();
  if (!l) return;
  _timePassed += GetEngine().GetTime().DeltaTime();
  // A zero time reaches the target at once rather than dividing by zero.
  const float t = AccelerateTime > 0 ? pt::math::Clamp01(_timePassed / AccelerateTime) : 1.0f;
  // From 1 to 2 over 0.15 seconds, the intensity is 1.5 after 0.075 seconds.
  l->intensity = _lastIntensity + (_targetIntensity - _lastIntensity) * t;
  // The tolerance absorbs float rounding. The next leg starts from the intensity actually reached,
  // so the light doesn't jump. A target this close to its start is replaced on the first step.
  if (std::abs(l->intensity - _targetIntensity) <= 0.0001f) {
    _lastIntensity = l->intensity;
    _targetIntensity = GetEngine().GetRandom().Range(MinLightIntensity, MaxLightIntensity);
    _timePassed = 0;
  }
}
