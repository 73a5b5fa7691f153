/*
 * Makes lights and light beams known to the engine. Reflect lists their fields, and the beam's
 * switching methods, under fixed names; the registrations at the end enter both types; Awake adds
 * each component to the RenderSystem service.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace pt {

void Light::Reflect(TypeBuilder<Light>& t) {
  t.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows);
}

// Passes a pointer rather than the values, so fields can change later without adding the light
// again.
void Light::Awake() {
  GetEngine().GetService<RenderSystem>().AddLight(this);
}

void LightBeam::Reflect(TypeBuilder<LightBeam>& t) {
  t.Field("color", &LightBeam::color)
      .Field("length", &LightBeam::length)
      .Field("angle", &LightBeam::angle)
      .Field("topRadius", &LightBeam::topRadius)
      .Field("alongForward", &LightBeam::alongForward)
      .Method("TurnOn", &LightBeam::TurnOn)
      .Method("TurnOff", &LightBeam::TurnOff);
}

void LightBeam::Awake() {
  GetEngine().GetService<RenderSystem>().AddBeam(this);
}

PT_REGISTER_COMPONENT(Light);
PT_REGISTER_COMPONENT(LightBeam);

}  // namespace pt
