#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds3.h"

namespace pt {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view of the scene. Looks down its transform's +z. Screen points are pixels with the origin
// at the bottom-left of the screen; their z is the distance in front of the camera.
class Camera : public Component {
 public:
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float depth = 0;             // higher draws later (on top)
  ClearFlags clearFlags = ClearFlags::Skybox;
  Vec4 backgroundColor{0.49f, 0.75f, 0.93f, 1};
  Vec4 rect{0, 0, 1, 1};  // viewport x, y, width, height as parts of the screen
  int cullingMask = -1;   // layers drawn

  static void Reflect(TypeBuilder<Camera>& t);
  void Awake() override;

  // The enabled camera tagged "MainCamera" (first found), or null.
  static Camera* Main(Engine& engine);
  static Camera* Main();

  // Pixel viewport on the current screen.
  Vec4 PixelRect() const;  // x, y, width, height
  float Aspect() const;
  const Mat4& ViewMatrix() const { return Current().view; }
  Mat4 ProjectionMatrix() const;
  const Mat4& ViewProjection() const { return Current().viewProjection; }
  Frustum ViewFrustum() const { return Frustum::FromMatrix(ViewProjection()); }

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0)); }
  Ray ViewportPointToRay(const Vec3& viewport) const;

  float GetFieldOfView() const { return fieldOfView; }
  void SetFieldOfView(float degrees) { fieldOfView = degrees; }
  float GetOrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float size) { orthographicSize = size; }

 private:
  struct Matrices {
    Mat4 view{1}, viewProjection{1};
  };
  // The matrices for the present pose, settings and screen, built again only when one of them
  // changed: projecting a thousand points a frame builds them once.
  const Matrices& Current() const;
  Vec3 ScreenToViewport(const Vec3& screen) const;

  mutable Matrices matrices_;
  mutable uint64_t matricesPose_ = 0;  // the transform's version they were built for
  mutable std::array<float, 11> matricesKey_{};
};

}  // namespace pt
