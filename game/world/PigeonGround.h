#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class Flock;

// Keeps a landed bird on the ground: while the bird's Flock is off it glides straight down to
// the ground under it and levels out (at its first update it is put there at once). A flying
// bird is left to its Flock.
class PigeonGround : public pt::Component {
 public:
  float glideSpeed = 2.5f;  // metres a second down
  float levelSpeed = 4.0f;  // rotation blend rate while levelling out

  static void Reflect(pt::TypeBuilder<PigeonGround>& t);
  void Start() override;
  void Update() override;

  bool Grounded() const { return grounded_; }

 private:
  bool Flying() const;
  // Moves towards the ground by at most `maxDrop` (infinite: all the way).
  void Settle(float maxDrop, float dt);

  pt::Handle<Flock> flock_;
  bool grounded_ = false;
  uint32_t groundMask_ = 0;
};
