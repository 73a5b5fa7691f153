#pragma once
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationService.h"
#include "tests/support/TestSupport.h"

namespace pt::test {

// A headless engine with a navigation mesh built from geometry made in code.
class NavWorld {
 public:
  NavWorld() : engine(HeadlessConfig()) {}

  // A 30 m square floor around the origin, plus whatever `extra` adds.
  static NavGeometry Floor(float size = 30.0f) {
    NavGeometry g;
    g.AddPlane(Mat4(1.0f), Vec3(0), Vec2(size, size));
    return g;
  }
  // An upright box standing on the floor.
  static void Wall(NavGeometry& g, const Vec3& footCenter, const Vec3& size) {
    g.AddBox(Mat4(1.0f), footCenter + Vec3(0, size.y * 0.5f, 0), size);
  }

  std::shared_ptr<NavMesh> Build(const NavGeometry& g) {
    auto m = std::make_shared<NavMesh>();
    std::string error;
    NavBuildSettings s;
    s.buildThreads = 1;
    if (!m->Build(g, s, error)) ADD_FAILURE() << "mesh build failed: " << error;
    Nav().AddMesh(m);
    mesh = m;
    return m;
  }

  NavigationService& Nav() { return engine.GetService<NavigationService>(); }

  NavMeshAgent* Agent(const Vec3& at, float stopping = 0.0f) {
    GameObject* go = engine.CreateObject("Agent");
    go->GetTransform().SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = stopping;
    return agent;
  }

  // Frames until `done` holds (checked after each frame); false if it never did.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      engine.Frame();
      if (done()) return true;
    }
    return false;
  }

  Engine engine;
  std::shared_ptr<NavMesh> mesh;
};

inline float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace pt::test
