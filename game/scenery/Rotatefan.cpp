/*
 * Applies one turn in the object's own space per update, without scaling it by frame time.
 */
#include "game/scenery/Rotatefan.h"

#include "engine/core/GameObject.h"

PT_REGISTER_COMPONENT(Rotatefan);

void Rotatefan::Update() {
  GetTransform().Rotate(pt::Vec3(0, 0, 1), speed, pt::Space::Self);
}
