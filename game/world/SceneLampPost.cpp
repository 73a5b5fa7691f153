/*
 * Keeps a lamp's beams in step with day and night. Start collects the beams and sets them from the
 * sky's hour; after that the two event handlers switch them, using isBright to ignore an event
 * that changes nothing.
 */
#include "game/world/SceneLampPost.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

PT_REGISTER_COMPONENT(SceneLampPost);

void SceneLampPost::Reflect(pt::TypeBuilder<SceneLampPost>& t) {
  using C = SceneLampPost;
  t.Field("isBright", &C::isBright)
      .Field("caelorSky", &C::caelorSky)
      .Field("lampPosts", &C::lampPosts)
      .Method("OnNightActions", &C::OnNightActions)
      .Method("OnDayActions", &C::OnDayActions)
      .Method("onHourPassed", &C::onHourPassed);
}

void SceneLampPost::Start() {
  lampPosts.clear();
  for (pt::LightBeam* beam : GetGameObject().GetComponentsInChildren<pt::LightBeam>(true))
    lampPosts.emplace_back(beam);
  if (!caelorSky) caelorSky = GetEngine().FindObjectOfType<pt::SkySystem>();
  // Without a sky the beams keep what the scene gave them.
  if (!caelorSky) return;
  // The hour is cut to a whole number first, so 19.9 counts as 19 and is still day, and the beams
  // come on from 20.
  isBright = !IsDayHour(static_cast<int>(caelorSky->hour));
  // Set directly, because isBright already holds the new value and OnNightActions or OnDayActions
  // would return early.
  SetBeams(isBright);
}

void SceneLampPost::OnNightActions() {
  if (isBright) return;
  isBright = true;
  SetBeams(true);
}

void SceneLampPost::OnDayActions() {
  if (!isBright) return;
  isBright = false;
  SetBeams(false);
}

void SceneLampPost::SetBeams(bool on) {
  for (auto& beam : lampPosts)
    if (beam) beam->SetEnabled(on);
}
