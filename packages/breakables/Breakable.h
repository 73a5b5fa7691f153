#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace pt {

// Something that shatters: an intact model (`intact`) and a set of pre-made pieces (`pieces`,
// kept inactive until the break, each with its own body). An impact faster than `strength`
// (metres a second), or Break(), swaps the model for the pieces, pushes them away from the hit,
// plays the crash sound and the dust. The object's own collider stands for the intact model.
class Breakable : public Component {
 public:
  float strength = 4;
  float pushForce = 2.5f;  // impulse per piece, away from the hit
  Handle<GameObject> intact;
  Handle<GameObject> pieces;
  Handle<AudioSource> crashSound;
  Handle<ParticleSystem> dust;
  bool broken = false;

  static void Reflect(TypeBuilder<Breakable>& t);
  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;

  void Break();
  // Breaks as if hit at `point` (world).
  void BreakAt(const Vec3& point);
  // Whole again: the pieces go back where they were made and the model returns.
  void Restore();

 private:
  struct Piece {
    Handle<Transform> transform;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
  };
  void KeepPieces();
  std::vector<Piece> pieces_;
};

}  // namespace pt
