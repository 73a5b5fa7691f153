#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class Flock;

// The home of a flock of birds: spawns them in a box of air around itself, holds the point the
// whole flock steers towards, and sends the birds up when the dog enters its trigger volume.
// A bird tagged "Pigeon" flying back into the volume lands where it is.
class GlobalFlock : public pt::Component {
 public:
  pt::Handle<GlobalFlock> myFlock;
  std::string birdTemplate;  // template path of a bird carrying a Flock and an animator
  pt::Vec3 flightLimits{0};  // half-size of the box of air
  int numBirds = 38;
  std::vector<pt::Handle<pt::GameObject>> allBirds;
  pt::Vec3 goalPos{0};
  bool playerAvoidance = false;
  pt::Handle<pt::Transform> returnPos;
  pt::Handle<pt::AudioSource> takeoffAud;
  bool playerAlert = false;

  static constexpr int kGoalChance = 50;  // in 10000 per frame
  static constexpr int kGoalDice = 10000;

  static void Reflect(pt::TypeBuilder<GlobalFlock>& t);
  void Start() override;
  void Update() override;
  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

  void BirdSpeed(float speed);

  // The birds' Flock components, in spawn order (null where a bird has none or is gone).
  const std::vector<pt::Handle<Flock>>& Birds() const { return birds_; }
  // A point drawn uniformly per axis inside the box of air.
  pt::Vec3 RandomPointInBox();

 private:
  // "Fly" on every animator of the bird, and its Flock on or off with it.
  static void SetFlying(pt::GameObject& bird, bool fly);

  std::vector<pt::Handle<Flock>> birds_;
};
