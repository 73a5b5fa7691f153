#pragma once
// A player running, turning and jumping at random through the town, frame by frame, with the
// dog's height over the ground checked on every frame. Shared by the town test (a few short
// runs) and the soak (long runs, tools/soak).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerMoveController.h"
#include "packages/input_device/InputDevice.h"

namespace town_run {

// Where a run starts: a place on the ground and the way the dog looks.
struct Start {
  const char* name;
  float x, z;
  float yaw;  // degrees; 0 looks north (+z), 90 east
};

// Slopes, the ramp and its steps, walls, benches and lamps, the pond's edge, the hill ring.
inline constexpr Start kStarts[] = {
    {"spawn", 0, 0, 90},
    {"west hill ring", -104, 6, -90},
    {"ramp foot", -40, -42, 180},
    {"ramp steps", -38, -60, 0},
    {"pond edge", -44, 62, -90},
    {"shops", 10, 9, 0},
    {"square benches", -14, -14, 45},
    {"north-east hills", 100, 104, 45},
    {"woods hills", -66, -72, 200},
    {"south edge", 20, -104, 180},
};

struct Report {
  int frames = 0;
  float worstDepth = -1e9f;  // deepest the dog went into the ground (negative: above it)
  int worstFrame = -1;
  pt::Vec3 worstAt{0};
  bool leftTown = false;
  int leftFrame = -1;
  pt::Vec3 leftAt{0};
  std::string Describe() const {
    return "deepest " + std::to_string(worstDepth) + " m at frame " + std::to_string(worstFrame) +
           " (" + std::to_string(worstAt.x) + ", " + std::to_string(worstAt.y) + ", " +
           std::to_string(worstAt.z) + ")" +
           (leftTown ? ", left the town at frame " + std::to_string(leftFrame) + " (" +
                           std::to_string(leftAt.x) + ", " + std::to_string(leftAt.y) + ", " +
                           std::to_string(leftAt.z) + ")"
                     : "");
  }
};

// How far the dog's body reaches into the ground (the terrain's mesh), to 1 cm: the most its
// capsule can be shrunk by and still overlap the mesh (found by halving). A body wholly under
// the terrain (a sheet with no inside) counts as its full radius deep and more. Boxes (the ramp,
// the deck, floors, walls) are solid to Bullet and push a body out whichever way is shortest.
inline float DepthUnderGround(const PlayerMoveController& dog) {
  const pt::CapsuleCollider* body = dog.capsuleCollider.Get();
  if (!body) return 0;
  const pt::Transform& t = dog.GetTransform();
  pt::Vec3 axis(0);
  axis[std::clamp(body->direction, 0, 2)] = std::max(0.0f, body->height * 0.5f - body->radius);
  const pt::Vec3 mid = t.TransformPoint(body->center);
  const pt::Vec3 half = t.TransformDirection(axis);
  const float r = body->radius;
  for (const pt::Vec3& end : {mid - half, mid + half})
    for (const pt::RaycastHit& hit :
         pt::Physics::RaycastAll(pt::Vec3(end.x, 400, end.z), pt::Vec3(0, -1, 0), 1000, 1,
                                 pt::QueryTriggerInteraction::Ignore))
      if (dynamic_cast<const pt::MeshCollider*>(hit.collider)) {
        if (hit.point.y > end.y) return r + hit.point.y - end.y;
        break;
      }
  auto overlaps = [&](float shrink) {
    for (pt::Collider* c : pt::Physics::OverlapCapsule(mid - half, mid + half, r - shrink, 1,
                                                       pt::QueryTriggerInteraction::Ignore))
      if (dynamic_cast<pt::MeshCollider*>(c)) return true;
    return false;
  };
  if (!overlaps(0)) return 0;
  float lo = 0, hi = r;  // overlapping when shrunk by lo, clear when shrunk by hi
  while (hi - lo > 0.01f) {
    const float m = (lo + hi) * 0.5f;
    (overlaps(m) ? lo : hi) = m;
  }
  return hi;
}

// Drops the dog at `start` from a metre above the ground (upright on a slope, it must not
// start inside the ground), lets it settle, then plays `frames` frames of random
// controls: the stick changes every half to two seconds (mostly running forward), and jumps
// come at random, now and then in bursts of one every 23 frames.
// `edge`: how far from the middle on x or z the dog counts as having left the area.
inline Report Run(pt::Engine& engine, PlayerMoveController& dog, const Start& start, unsigned seed,
                  int frames, float edge = 114.0f) {
  auto& device = pt::InputDevice::Active(engine);
  pt::RaycastHit ground;
  pt::Physics::Raycast(pt::Vec3(start.x, 400, start.z), pt::Vec3(0, -1, 0), &ground, 1000, 1,
                       pt::QueryTriggerInteraction::Ignore);
  dog.GetTransform().SetPositionAndRotation(ground.point + pt::Vec3(0, 1.0f, 0),
                                            pt::math::Euler(pt::Vec3(0, start.yaw, 0)));
  if (auto* body = dog.GetComponent<pt::Rigidbody>()) body->SetVelocity(pt::Vec3(0));
  device.SetScriptStick(pt::Vec2(0));
  device.SetScriptButton(1, false);
  engine.RunFrames(30);

  std::mt19937 random(seed);
  auto pick = [&](std::initializer_list<float> values) {
    return *(values.begin() + random() % values.size());
  };
  Report report;
  int nextStick = 0, burstUntil = -1;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame == nextStick) {
      device.SetScriptStick(pt::Vec2(pick({-1, -0.5f, 0, 0, 0.5f, 1}), pick({-1, 0, 0.5f, 1, 1})));
      nextStick = frame + 15 + static_cast<int>(random() % 45);
      if (random() % 4 == 0) burstUntil = frame + 60 + static_cast<int>(random() % 120);
    }
    const bool burst = frame < burstUntil && frame % 23 == 0;
    device.SetScriptButton(1, burst || random() % 40 == 0);
    engine.Frame();
    const float depth = DepthUnderGround(dog);
    // PAWTOWN_SOAK_TRACE=<metres>: a line for every frame deeper than that.
    if (const char* trace = std::getenv("PAWTOWN_SOAK_TRACE"); trace && depth > std::atof(trace)) {
      const pt::Vec3 p = dog.GetTransform().Position();
      const pt::Vec3 v = dog.GetComponent<pt::Rigidbody>()->Velocity();
      std::printf(
          "f%d depth %.3f at (%.2f %.2f %.2f) v (%.2f %.2f %.2f) jumping %d cy %.2f up %.2f\n",
          frame, depth, p.x, p.y, p.z, v.x, v.y, v.z, dog.Jumping, dog.capsuleCollider->center.y,
          dog.GetTransform().Up().y);
    }
    if (depth > report.worstDepth) {
      report.worstDepth = depth;
      report.worstFrame = frame;
      report.worstAt = dog.GetTransform().Position();
    }
    const pt::Vec3 at = dog.GetTransform().Position();
    if (!report.leftTown && (std::max(std::abs(at.x), std::abs(at.z)) > edge || at.y < -2.0f)) {
      report.leftTown = true;
      report.leftFrame = frame;
      report.leftAt = at;
    }
    ++report.frames;
  }
  device.SetScriptStick(pt::Vec2(0));
  device.SetScriptButton(1, false);
  return report;
}

}  // namespace town_run
