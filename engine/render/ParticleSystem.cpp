/*
 * Emits short-lived particles, moves them, and works out the place, size and colour of each. Awake
 * seeds the random source and registers with RenderSystem; Update then passes the frame time to
 * Simulate, which ages and moves the particles, drops the dead ones and, while playing, calls Emit
 * for bursts and the steady stream. Play and Stop only set state that the next Simulate acts on,
 * while Emit adds particles at once, playing or not.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace pt {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("randomSpeed", &ParticleSystem::randomSpeed)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("alongForward", &ParticleSystem::alongForward)
      .Field("worldSpace", &ParticleSystem::worldSpace)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
  // Each system draws its own sequence so effects never disturb the game's random source.
  random_.seed(static_cast<unsigned>(GetGameObject().Order() * 2654435761u + 1));
  GetEngine().GetService<RenderSystem>().AddParticles(this);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  StopAndClear();
}

void ParticleSystem::Update() {
  Simulate(GetEngine().GetTime().DeltaTime());
}

// Does nothing while already playing, so starting the cycle afresh takes a Stop first. Particles
// still alive are kept.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  // The burst leaves on the next simulation step, so fields set right after Play still count.
  burstPending_ = true;
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::StopAndClear() {
  playing_ = false;
  burstPending_ = false;
  particles_.clear();
}

float ParticleSystem::Random01() {
  // Both ends are included: the generator's lowest value gives 0 and its highest gives 1.
  return static_cast<float>(random_() - random_.min()) /
         static_cast<float>(random_.max() - random_.min());
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  const Transform& t = GetTransform();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float spin = Random01() * 6.2831853f;
    float tilt = std::sqrt(Random01()) * coneAngle * math::kDeg2Rad;
    // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the area. The same spin sets direction and offset, so
    // particles lean away from the centre.
    float r = std::sqrt(Random01()) * shapeRadius;
    Vec3 dirLocal, offset;
    if (alongForward) {
      dirLocal =
          Vec3(std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt));
      offset = Vec3(std::cos(spin) * r, std::sin(spin) * r, 0);
    } else {
      dirLocal =
          Vec3(std::sin(tilt) * std::cos(spin), std::cos(tilt), std::sin(tilt) * std::sin(spin));
      offset = Vec3(std::cos(spin) * r, 0, std::sin(spin) * r);
    }
    Particle p;
    float speed = startSpeed * (1 + randomSpeed * (Random01() * 2 - 1));
    // WorldPosition reads the position by the flag's current value, so switching `worldSpace`
    // while particles live makes them jump.
    if (worldSpace) {
      p.position = t.TransformPoint(offset);
      p.velocity = t.TransformDirection(dirLocal) * speed;
    } else {
      p.position = offset;
      p.velocity = dirLocal * speed;
    }
    // Kept above zero because ColorOf and SizeOf divide by it.
    p.lifetime = std::max(startLifetime, 0.01f);
    p.size = startSize;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vec3 gravity(0, -9.81f * gravityModifier, 0);
  // Local particles need world down in the emitter's own axes, or a tilted emitter would make them
  // fall sideways.
  if (!worldSpace) gravity = GetTransform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // Comes after the ageing, so living particles carry on once emission stops. A burst still
  // pending is held back too.
  if (!playing_) return;
  if (burstPending_) {
    burstPending_ = false;
    Emit(burstCount);
  }
  cycleTime_ += dt;
  emitDebt_ += emissionRate * dt;
  // The fraction carries over: at 10 per second and steps of 0.016 s the debt grows by 0.16, so
  // the seventh step reaches 1.12, emits one and keeps 0.12.
  int whole = static_cast<int>(emitDebt_);
  emitDebt_ -= whole;
  Emit(whole);
  if (cycleTime_ >= duration) {
    if (looping) {
      // Keeps the overshoot, so 5.02 s into a 5 s cycle goes on from 0.02. The floor avoids a
      // division by a zero duration. A step spanning several cycles still gives one burst here.
      cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
      Emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : GetTransform().TransformPoint(p.position);
}

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return glm::mix(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return p.size + (endSize - startSize) * t;
}

Bounds3 ParticleSystem::WorldBounds() const {
  Vec3 c = GetTransform().Position();
  // With no particles this stays a box of zero size at the emitter.
  Bounds3 b{c, c};
  for (const Particle& p : particles_) {
    Vec3 w = WorldPosition(p);
    float s = SizeOf(p);
    b.min = glm::min(b.min, w - Vec3(s));
    b.max = glm::max(b.max, w + Vec3(s));
  }
  return b;
}

PT_REGISTER_COMPONENT(ParticleSystem);

}  // namespace pt
