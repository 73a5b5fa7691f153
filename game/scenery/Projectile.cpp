/*
 * Counts down the time set in Start and destroys the whole object on the first update that finds
 * none left.
 */
#include "game/scenery/Projectile.h"

#include "engine/core/Engine.h"

PT_REGISTER_COMPONENT(Projectile);

void Projectile::Update() {
  if (timer > 0)
    timer -= GetEngine().GetTime().DeltaTime();
  else
    GetEngine().Destroy(&GetGameObject());
}
