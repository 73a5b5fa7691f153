#include "engine/render/RenderSettings.h"

namespace pt {

void RenderSettings::Tint(const Vec4& color, float amount, const Environment& base) {
  auto mix = [&](const Vec4& c) { return glm::mix(c, c * color, amount); };
  environment.fogColor = mix(base.fogColor);
  environment.skyTopColor = mix(base.skyTopColor);
  environment.skyHorizonColor = mix(base.skyHorizonColor);
  environment.skyGroundColor = mix(base.skyGroundColor);
  environment.ambientSkyColor = mix(base.ambientSkyColor);
  environment.ambientGroundColor = mix(base.ambientGroundColor);
  environment.sunTint = mix(base.sunTint);
}

void SceneEnvironment::Reflect(TypeBuilder<SceneEnvironment>& t) {
  using E = SceneEnvironment;
  t.Field("fog", &E::fog)
      .Field("fogColor", &E::fogColor)
      .Field("fogStartDistance", &E::fogStartDistance)
      .Field("fogEndDistance", &E::fogEndDistance)
      .Field("skyTopColor", &E::skyTopColor)
      .Field("skyHorizonColor", &E::skyHorizonColor)
      .Field("skyGroundColor", &E::skyGroundColor)
      .Field("ambientSkyColor", &E::ambientSkyColor)
      .Field("ambientGroundColor", &E::ambientGroundColor)
      .Field("ambientIntensity", &E::ambientIntensity)
      .Field("sunTint", &E::sunTint)
      .Field("shadowStrength", &E::shadowStrength);
}

void SceneEnvironment::Awake() {
  Apply();
}

void SceneEnvironment::Apply() {
  GetEngine().GetService<RenderSettings>().environment = static_cast<const Environment&>(*this);
}

PT_REGISTER_COMPONENT(SceneEnvironment);

}  // namespace pt
