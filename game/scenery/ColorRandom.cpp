/*
 * Draws a hue and a brightness once, converts them to RGB and writes the result to the material of
 * the renderer on the same object, if it has one.
 */
#include "game/scenery/ColorRandom.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

PT_REGISTER_COMPONENT(ColorRandom);

pt::Vec4 ColorRandom::FromHsv(float h, float s, float v) {
  // The hue circle is cut into six sectors, and fmod wraps a hue of 1 back to sector 0, the same
  // red as hue 0. For h 0.25, s 1 and v 1 the sector is 1.5, so i is 1, f and q are 0.5, p is 0
  // and the colour is (0.5, 1, 0).
  const float sector = std::fmod(pt::math::Clamp01(h) * 6.0f, 6.0f);
  const int i = static_cast<int>(sector);
  const float f = sector - float(i);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

void ColorRandom::Start() {
  pt::Random& r = GetEngine().GetRandom();
  const float h = r.Range(0.0f, 1.0f);
  const float v = r.Range(0.5f, 1.0f);
  if (auto* renderer = GetComponent<pt::Renderer>())
    renderer->GetMaterial().color = FromHsv(h, 1, v);
}
