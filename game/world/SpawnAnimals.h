#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// A spawner of wild animals, on an object with a renderer: when that comes into view it creates
// its animals (one, or `maxAnimals` with group spawning) around itself, or shows the ones it
// has; out of view (with `HideInvisible`) it hides the living ones and removes the dead.
class SpawnAnimals : public pt::Component {
 public:
  int spawnRadius = 0;
  std::vector<std::string> objectToSpawn;  // template paths of the animals
  bool enableGroupSpawning = false;
  int maxAnimals = 0;
  std::vector<pt::Handle<pt::GameObject>> _SpawnedObjects;
  bool HideInvisible = true;
  pt::Vec3 _PositionToSpawn{0};

  static void Reflect(pt::TypeBuilder<SpawnAnimals>& t);

  void OnBecameVisible() override;
  void OnBecameInvisible() override;

  void Create();
  void Spawn();
  // An animal leaving the spawner's care (dead, fallen out of the world).
  void Forget(const pt::GameObject* animal);
};
