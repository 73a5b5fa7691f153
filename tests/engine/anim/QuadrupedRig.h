#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace pt::test {

// A four-legged model laid out the way the quadruped clips expect (see docs/animation.md):
// bones Body, Head, Jaw, Tail and LegFL/LegFR/LegBL/LegBR, each carrying its look as separate
// mesh children so that bones stay unscaled; markers Nose and PawXX sit at the tips.
struct RigPiece {
  enum Shape { None, Box, Sphere, Capsule };
  std::string name;
  std::string parent;  // "" for the root
  Vec3 position;
  Vec3 euler;
  Shape shape;
  Vec3 scale;
  uint32_t color;
};

inline const std::vector<RigPiece>& QuadrupedPieces() {
  constexpr uint32_t gold = 0xE0A552, cream = 0xF6E2BE, dark = 0x4A3A36, ear = 0xB97A3A;
  static const std::vector<RigPiece> pieces = {
      {"Body", "", {0, 0.6f, 0}, Vec3(0), RigPiece::None, Vec3(0), 0},
      {"BodyMesh", "Body", {0, 0, 0}, {90, 0, 0}, RigPiece::Capsule, {0.45f, 0.5f, 0.45f}, gold},
      {"Chest", "Body", {0, -0.02f, 0.3f}, Vec3(0), RigPiece::Sphere, {0.36f, 0.36f, 0.3f}, cream},
      {"Head", "Body", {0, 0.16f, 0.4f}, Vec3(0), RigPiece::None, Vec3(0), 0},
      {"Skull", "Head", {0, 0.14f, 0.1f}, Vec3(0), RigPiece::Sphere, Vec3(0.38f), gold},
      {"Snout", "Head", {0, 0.08f, 0.3f}, Vec3(0), RigPiece::Box, {0.18f, 0.1f, 0.2f}, cream},
      {"Nose", "Head", {0, 0.12f, 0.41f}, Vec3(0), RigPiece::Sphere, Vec3(0.07f), dark},
      {"EyeL", "Head", {-0.09f, 0.2f, 0.26f}, Vec3(0), RigPiece::Sphere, Vec3(0.06f), dark},
      {"EyeR", "Head", {0.09f, 0.2f, 0.26f}, Vec3(0), RigPiece::Sphere, Vec3(0.06f), dark},
      {"EarL",
       "Head",
       {-0.17f, 0.2f, 0.06f},
       {0, 0, 20},
       RigPiece::Capsule,
       {0.08f, 0.1f, 0.12f},
       ear},
      {"EarR",
       "Head",
       {0.17f, 0.2f, 0.06f},
       {0, 0, -20},
       RigPiece::Capsule,
       {0.08f, 0.1f, 0.12f},
       ear},
      {"Jaw", "Head", {0, 0.03f, 0.2f}, Vec3(0), RigPiece::None, Vec3(0), 0},
      {"JawMesh", "Jaw", {0, 0, 0.1f}, Vec3(0), RigPiece::Box, {0.15f, 0.05f, 0.2f}, cream},
      // Turned to face backwards, so that +x lowers the tail as it lowers the nose.
      {"Tail", "Body", {0, 0.12f, -0.46f}, {0, 180, 0}, RigPiece::None, {}, 0},
      {"TailMesh",
       "Tail",
       {0, 0.08f, 0.14f},
       {60, 0, 0},
       RigPiece::Capsule,
       {0.08f, 0.16f, 0.08f},
       gold},
      {"LegFL", "Body", {-0.13f, -0.1f, 0.3f}, Vec3(0), RigPiece::None, Vec3(0), 0},
      {"LegFR", "Body", {0.13f, -0.1f, 0.3f}, Vec3(0), RigPiece::None, Vec3(0), 0},
      {"LegBL", "Body", {-0.13f, -0.1f, -0.3f}, Vec3(0), RigPiece::None, Vec3(0), 0},
      {"LegBR", "Body", {0.13f, -0.1f, -0.3f}, Vec3(0), RigPiece::None, Vec3(0), 0},
  };
  return pieces;
}

// Builds the rig under `root`. `decorate` gives each piece with a shape its look (a mesh in a
// rendered test); without it the rig is bare transforms.
inline void BuildQuadruped(Engine& engine, Transform& root,
                           const std::function<void(GameObject&, const RigPiece&)>& decorate = {}) {
  std::vector<std::pair<std::string, Transform*>> made = {{"", &root}};
  auto find = [&](const std::string& name) {
    for (auto& [n, t] : made)
      if (n == name) return t;
    return &root;
  };
  auto add = [&](const RigPiece& p) {
    GameObject* o = engine.CreateObject(p.name, find(p.parent));
    o->GetTransform().SetLocalPosition(p.position);
    o->GetTransform().SetLocalEulerAngles(p.euler);
    if (p.shape != RigPiece::None) {
      o->GetTransform().SetLocalScale(p.scale);
      if (decorate) decorate(*o, p);
    }
    made.emplace_back(p.name, &o->GetTransform());
  };
  for (const RigPiece& p : QuadrupedPieces()) add(p);
  // Each leg: its look hanging from the hip or shoulder, and a paw at the tip.
  for (const std::string leg : {"LegFL", "LegFR", "LegBL", "LegBR"}) {
    add({leg + "Mesh",
         leg,
         {0, -0.23f, 0},
         {},
         RigPiece::Capsule,
         {0.12f, 0.24f, 0.12f},
         0xE0A552});
    add({"Paw" + leg.substr(3),
         leg,
         {0, -0.47f, 0.02f},
         {},
         RigPiece::Sphere,
         {0.13f, 0.08f, 0.16f},
         0xF6E2BE});
  }
}

}  // namespace pt::test
