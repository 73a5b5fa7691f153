/*
 * Drives the breakables test from the object it sits on: Update polls the fire button and the
 * reset key, and OnGUI draws the crosshair. Fire is also registered by name, so it can be called
 * without the button.
 */
#include "game/scenery/PlayerDemoBreakable.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw2D.h"
#include "packages/breakables/BreakableManager.h"

PT_REGISTER_COMPONENT(PlayerDemoBreakable);

void PlayerDemoBreakable::Reflect(pt::TypeBuilder<PlayerDemoBreakable>& t) {
  using C = PlayerDemoBreakable;
  t.Field("crosshair", &C::crosshair)
      .Field("projectile", &C::projectile)
      .Field("managerObject", &C::managerObject)
      .Method("Fire", &C::Fire);
}

void PlayerDemoBreakable::Fire() {
  if (projectile.empty()) return;
  pt::Transform& t = GetTransform();
  // The shot starts one unit ahead, clear of the shooter's own position, and takes its rotation,
  // so the push along the shot's forward follows the shooter's facing.
  pt::GameObject* shot =
      GetEngine().Instantiate(projectile, t.Position() + t.Forward(), t.Rotation());
  if (!shot) return;
  // A shot without a body simply stays where it was made until it expires.
  if (auto* body = shot->GetComponent<pt::Rigidbody>())
    body->AddForce(shot->GetTransform().Forward() * kShotForce);
}

void PlayerDemoBreakable::Update() {
  const pt::Input& in = GetEngine().GetService<pt::Input>();
  if (in.GetButtonDown("Fire1")) Fire();
  // The manager is looked up on each press; without a linked object or a manager on it, R does
  // nothing.
  if (in.GetKeyDown(pt::Key::R))
    if (pt::Transform* m = managerObject.Get())
      if (auto* manager = m->GetGameObject().GetComponent<pt::BreakableManager>())
        manager->ResetAll();
}

void PlayerDemoBreakable::OnGUI() {
  if (!crosshair) return;
  pt::Engine& engine = GetEngine();
  // Read on each call, so the crosshair stays centred when the screen size changes. At 1920 by
  // 1080 its corner is at (935, 515) and it spans 50 each way.
  const float w = float(engine.App().ScreenWidth()), h = float(engine.App().ScreenHeight());
  const float half = kCrosshairSize / 2;
  engine.GetService<pt::Draw2D>().DrawTexture(
      pt::Rect2D{w / 2 - half, h / 2 - half, kCrosshairSize, kCrosshairSize}, crosshair);
}
