#pragma once
#include <cstdint>
#include <vector>

#include "engine/nav/NavGeometry.h"

namespace pt {

class GameObject;

// Adds the static colliders of `objects` to `out`: enabled, solid (not trigger) box, mesh,
// sphere and capsule colliders on active objects whose layer is in `layerMask`, on objects
// without a rigid body or with a kinematic one. Objects that navigate or carve themselves
// (agents and obstacles, and their children) are left out. Boxes and meshes are walkable where
// they are flat enough; spheres and capsules only block. Returns the number of colliders taken.
int GatherColliderGeometry(const std::vector<GameObject*>& objects, uint32_t layerMask,
                           NavGeometry& out);

}  // namespace pt
