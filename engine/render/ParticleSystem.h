#pragma once
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds3.h"

namespace pt {

// Soft round particles: bursts (coins, sparkles) and continuous emission (sprays, smoke). Each
// particle lives `startLifetime` seconds, leaves the emitter within a cone around the
// transform's +y (or +z with `alongForward`) at `startSpeed`, falls by `gravityModifier`, and
// fades from the start to the end colour and size. Simulated in game time, headless too.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;  // start size of this particle
  };

  float duration = 5;  // seconds of emission per cycle
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1.5f;
  float startSpeed = 3;
  float startSize = 0.3f;
  float endSize = 0.3f;  // size at the end of life
  Vec4 startColor{1, 1, 1, 1};
  Vec4 endColor{1, 1, 1, 0};
  float gravityModifier = 0;
  float emissionRate = 10;  // per second while playing
  int burstCount = 0;       // emitted at once at each start of a cycle
  float coneAngle = 25;     // half angle, degrees
  float shapeRadius = 0.1f;
  float randomSpeed = 0.3f;  // each particle's speed varies by up to this part
  int maxParticles = 1000;
  bool alongForward = false;
  bool worldSpace = true;  // particles stay where they were emitted when the emitter moves

  static void Reflect(TypeBuilder<ParticleSystem>& t);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Play();
  // Stops emitting; particles alive finish their life.
  void Stop();
  // Stops and removes every particle at once.
  void StopAndClear();
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  // Playing or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Advances the simulation (Update calls this with the frame time).
  void Simulate(float dt);

  // Where a particle is in world space, its colour and size now.
  Vec3 WorldPosition(const Particle& p) const;
  Vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  Bounds3 WorldBounds() const;

 private:
  float Random01();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool burstPending_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  std::minstd_rand random_{12345};
};

}  // namespace pt
