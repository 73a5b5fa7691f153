/*
 * Walks the objects' components and turns the colliders that stay put into navigation triangles.
 * Cheap tests on the object and its layer come first; the search up the hierarchy for something
 * that moves runs at most once per object, and only when a usable collider turns up. Shapes that
 * NavGeometry has no form for are replaced by a cylinder or box around them.
 */
#include "engine/nav/NavColliderGeometry.h"

#include <algorithm>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace pt {

namespace {

// Colliders are recognised by their registered type names and read through their public
// fields only, so navigation does not depend on the physics world being built.
template <class T>
T* Find(const GameObject& object, const char* typeName) {
  // The cast relies on the name alone, so a name must belong to the type T. Disabled components
  // match as well, so a disabled agent still counts.
  for (const auto& c : object.Components())
    if (c && c->IsAlive() && c->TypeName() == typeName) return static_cast<T*>(c.get());
  return nullptr;
}

// Checks the object and then its ancestors, because a moving parent carries its children along. A
// kinematic body does not end the search: a parent further up can still rule the object out.
bool MovesItself(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    const GameObject& o = t->GetGameObject();
    if (const auto* body = Find<Rigidbody>(o, "Rigidbody"); body && !body->isKinematic) return true;
    if (Find<NavMeshAgent>(o, "NavMeshAgent") || Find<NavMeshObstacle>(o, "NavMeshObstacle"))
      return true;
  }
  return false;
}

}  // namespace

int GatherColliderGeometry(const std::vector<GameObject*>& objects, uint32_t layerMask,
                           NavGeometry& out) {
  int taken = 0;
  for (GameObject* object : objects) {
    if (!object || !object->ActiveInHierarchy()) continue;
    const int layer = object->Layer();
    // The range is tested first because shifting by a negative amount or by 32 or more is
    // undefined.
    if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) continue;
    bool checkedMotion = false, moves = false;
    for (const auto& c : object->Components()) {
      if (!c || !c->IsAlive() || !c->IsEnabled()) continue;
      const std::string& type = c->TypeName();
      if (type != "BoxCollider" && type != "MeshCollider" && type != "SphereCollider" &&
          type != "CapsuleCollider")
        continue;
      const auto* collider = static_cast<const Collider*>(c.get());
      if (collider->isTrigger) continue;
      if (!checkedMotion) {
        moves = MovesItself(*object);
        checkedMotion = true;
      }
      if (moves) break;
      const Mat4& toWorld = object->GetTransform().LocalToWorldMatrix();
      if (type == "BoxCollider") {
        const auto* box = static_cast<const BoxCollider*>(collider);
        out.AddBox(toWorld, box->center, glm::abs(box->size));
      } else if (type == "MeshCollider") {
        const auto* mesh = static_cast<const MeshCollider*>(collider);
        // A mesh with bad indices still contributes its remaining triangles and counts as taken.
        const int skipped = out.AddTriangles(std::span<const Vec3>(mesh->vertices),
                                             std::span<const int>(mesh->triangles), toWorld);
        if (skipped > 0)
          Log::Error("MeshCollider on '" + object->Path() + "': " + std::to_string(skipped) +
                     " triangles with vertex indices out of range are left out of navigation");
      } else if (type == "SphereCollider") {
        const auto* sphere = static_cast<const SphereCollider*>(collider);
        // A sphere becomes a cylinder of its full width and height, so it blocks slightly more
        // than its true shape.
        const float r = std::abs(sphere->radius);
        out.AddCylinder(toWorld, sphere->center, r, 2 * r, false);
      } else {
        const auto* capsule = static_cast<const CapsuleCollider*>(collider);
        const float r = std::abs(capsule->radius);
        // The height includes the round ends, so it cannot be less than the diameter: radius 0.5
        // with height 0.4 is treated as height 1.
        const float h = std::max(std::abs(capsule->height), 2 * r);
        if (capsule->direction == 1) {
          out.AddCylinder(toWorld, capsule->center, r, h, false);
        } else {
          // A capsule lying along x or z becomes a box: radius 0.5, height 2 and direction 2 give
          // 1 by 1 by 2. The clamp keeps the index within the vector.
          Vec3 size(2 * r);
          size[std::clamp(capsule->direction, 0, 2)] = h;
          out.AddBox(toWorld, capsule->center, size, false);
        }
      }
      ++taken;
    }
  }
  return taken;
}

}  // namespace pt
