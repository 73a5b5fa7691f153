/*
 * Keeps a list of spawned animals in step with the renderer's visibility events. Coming into view
 * prunes dead handles, then either fills an empty list through Create and Spawn or reactivates
 * what is listed; going out of view deactivates or destroys. Since creation here needs an empty
 * list, one survivor holds back the next batch.
 */
#include "game/world/SpawnAnimals.h"

#include "engine/core/Engine.h"
#include "game/world/SceneWildAnimalAction.h"

PT_REGISTER_COMPONENT(SpawnAnimals);

void SpawnAnimals::Reflect(pt::TypeBuilder<SpawnAnimals>& t) {
  using C = SpawnAnimals;
  t.Field("spawnRadius", &C::spawnRadius)
      .Field("objectToSpawn", &C::objectToSpawn)
      .Field("enableGroupSpawning", &C::enableGroupSpawning)
      .Field("maxAnimals", &C::maxAnimals)
      .Field("_SpawnedObjects", &C::_SpawnedObjects)
      .Field("HideInvisible", &C::HideInvisible)
      .Field("_PositionToSpawn", &C::_PositionToSpawn)
      .Method("Create", &C::Create)
      .Method("Spawn", &C::Spawn);
}

void SpawnAnimals::OnBecameVisible() {
  // Entries of animals destroyed by other means (a scene tool, the animal itself) do not count.
  std::erase_if(_SpawnedObjects, [](const pt::Handle<pt::GameObject>& o) { return !o; });
  if (_SpawnedObjects.empty()) {
    Create();
    return;
  }
  if (!HideInvisible) return;
  for (const auto& o : std::vector(_SpawnedObjects))
    if (o) o->SetActive(true);
}

void SpawnAnimals::OnBecameInvisible() {
  if (!HideInvisible) return;
  // Over a copy: removing the dead changes the list.
  for (const auto& o : std::vector(_SpawnedObjects)) {
    if (!o) continue;
    auto* animal = o->GetComponent<SceneWildAnimalAction>();
    if (animal && animal->Death) {
      // Taken off the list first, so no entry is left for an object handed to Destroy.
      Forget(o.Get());
      GetEngine().Destroy(o.Get());
    } else {
      o->SetActive(false);
    }
  }
}

void SpawnAnimals::Create() {
  const int count = enableGroupSpawning ? maxAnimals : 1;
  for (int i = 0; i < count; ++i) Spawn();
}

void SpawnAnimals::Spawn() {
  if (objectToSpawn.empty()) return;
  pt::Random& random = GetEngine().GetRandom();
  // The index is valid only because Range leaves out its upper bound.
  const std::string& path =
      objectToSpawn[static_cast<size_t>(random.Range(0, static_cast<int>(objectToSpawn.size())))];
  // The sphere's y is dropped: with radius 10, a point (0.3, 0.8, -0.5) puts the animal 3 along x
  // and -5 along z, at the spawner's own height.
  const pt::Vec3 offset = random.InsideUnitSphere() * static_cast<float>(spawnRadius);
  const pt::Vec3 at = GetTransform().Position();
  _PositionToSpawn = pt::Vec3(at.x + offset.x, at.y, at.z + offset.z);
  pt::GameObject* o = GetEngine().Instantiate(path, _PositionToSpawn, pt::Quat(1, 0, 0, 0),
                                              GetTransform().Parent());
  if (!o) return;
  o->GetTransform().SetPosition(_PositionToSpawn);
  o->GetTransform().SetLocalRotation(
      pt::math::Euler(0, static_cast<float>(random.Range(0, 360)), 0));
  // The link back lets the animal take itself off this list. Objects without the component are
  // listed too and are simply hidden and shown.
  if (auto* animal = o->GetComponent<SceneWildAnimalAction>()) animal->spawn = this;
  _SpawnedObjects.emplace_back(o);
}

void SpawnAnimals::Forget(const pt::GameObject* animal) {
  std::erase_if(_SpawnedObjects,
                [animal](const pt::Handle<pt::GameObject>& o) { return o.Get() == animal; });
}
