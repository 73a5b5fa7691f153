#pragma once

namespace pt {
class Collider;
}
class PlayerMoveController;

namespace DogLookup {

// The dog's controller when `other` is the dog's own collider (tagged "Player"), found below
// the root of its hierarchy (a seated dog's root is its vehicle); null for anything else.
PlayerMoveController* FromCollider(pt::Collider& other);

}  // namespace DogLookup
