/*
 * Resolves a collider to the dog's controller: first by tag, then on the collider's own object,
 * then anywhere below the hierarchy's root.
 */
#include "game/world/DogLookup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerMoveController.h"

namespace DogLookup {

PlayerMoveController* FromCollider(pt::Collider& other) {
  pt::GameObject& object = other.GetGameObject();
  if (!object.CompareTag("Player")) return nullptr;
  // Spares the search from the root when possible.
  if (auto* own = object.GetComponent<PlayerMoveController>()) return own;
  return object.GetTransform().Root()->GetGameObject().GetComponentInChildren<PlayerMoveController>(
      true);
}

}  // namespace DogLookup
