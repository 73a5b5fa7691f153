/*
 * Converts points between world space, the viewport (0 to 1 across the camera's rectangle) and
 * screen pixels, and builds the matrices this needs. Going out, a world point passes through the
 * cached view-projection to the viewport and is then scaled to pixels. Coming back, pixels become
 * viewport coordinates, then a ray, then a point on that ray. In both directions z is the distance
 * in front of the camera, not a depth-buffer value. The cache refreshes itself when the pose, the
 * lens fields or the screen size change.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace pt {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("rect", &Camera::rect)
      .Field("cullingMask", &Camera::cullingMask);
}

void Camera::Awake() {
  GetEngine().GetService<RenderSystem>().AddCamera(this);
}

Camera* Camera::Main(Engine& engine) {
  return engine.GetService<RenderSystem>().MainCamera();
}

// Null when there is no current engine, so callers must check the result.
Camera* Camera::Main() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? Main(*engine) : nullptr;
}

Vec4 Camera::PixelRect() const {
  const Application& app = GetEngine().App();
  float w = static_cast<float>(app.ScreenWidth()), h = static_cast<float>(app.ScreenHeight());
  // The rectangle is stored as fractions of the screen: x 0.5 and width 0.5 on a 1920 pixel screen
  // give 960 and 960.
  return Vec4(rect.x * w, rect.y * h, rect.z * w, rect.w * h);
}

float Camera::Aspect() const {
  Vec4 r = PixelRect();
  // An empty rectangle, as with a zero-sized screen, falls back to a square aspect instead of
  // dividing by zero.
  return r.w > 0 && r.z > 0 ? r.z / r.w : 1.0f;
}

const Camera::Matrices& Camera::Current() const {
  const Application& app = GetEngine().App();
  // Every input of the projection belongs in this key. A new field used by ProjectionMatrix but
  // left out here would keep returning stale matrices.
  const std::array<float, 11> key = {fieldOfView,
                                     nearClipPlane,
                                     farClipPlane,
                                     orthographic ? 1.0f : 0.0f,
                                     orthographicSize,
                                     rect.x,
                                     rect.y,
                                     rect.z,
                                     rect.w,
                                     static_cast<float>(app.ScreenWidth()),
                                     static_cast<float>(app.ScreenHeight())};
  const Transform& t = GetTransform();
  if (matricesPose_ == t.Version() && matricesKey_ == key) return matrices_;
  // The camera looks down +z; GL eye space looks down -z, so z is mirrored.
  Mat4 world = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  // The world matrix leaves out the object's scale, so scaling a camera does not distort its view.
  // A point 5 units ahead ends up at eye z = -5.
  matrices_.view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
  matrices_.viewProjection = ProjectionMatrix() * matrices_.view;
  matricesPose_ = t.Version();
  matricesKey_ = key;
  return matrices_;
}

Mat4 Camera::ProjectionMatrix() const {
  // The planes are kept apart and in front of the camera, because equal planes or a zero near
  // plane break the projection: near 0.3 with far 0.1 uses far 0.301.
  float nearP = std::max(nearClipPlane, 1e-4f);
  float farP = std::max(farClipPlane, nearP + 1e-3f);
  float aspect = Aspect();
  if (orthographic) {
    // This is half the view's height: size 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
    float h = orthographicSize;
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearP, farP);
  }
  // The vertical angle in degrees. It stops short of 180, where the tangent of the half angle has
  // no bound.
  float fov = glm::clamp(fieldOfView, 0.01f, 179.0f);
  return glm::perspective(fov * math::kDeg2Rad, aspect, nearP, farP);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Matrices& m = Current();
  Vec4 clip = m.viewProjection * Vec4(world, 1);
  Vec4 eye = m.view * Vec4(world, 1);
  // Avoids dividing by zero for a point level with the camera. Points behind keep their negative
  // w, so their x and y come out mirrored and callers should check that z is positive.
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  Vec3 ndc = Vec3(clip) / w;
  return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec4 r = PixelRect();
  return Vec3(r.x + v.x * r.z, r.y + v.y * r.w, v.z);
}

Vec3 Camera::ScreenToViewport(const Vec3& screen) const {
  Vec4 r = PixelRect();
  // The inverse of the scaling in WorldToScreenPoint; an empty rectangle gives 0 on that axis.
  return Vec3(r.z > 0 ? (screen.x - r.x) / r.z : 0, r.w > 0 ? (screen.y - r.y) / r.w : 0, screen.z);
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  Mat4 inv = glm::inverse(ViewProjection());
  Vec2 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1);
  // Unprojects the same viewport position on the near plane (depth -1) and the far plane (depth
  // 1); the line between them is the ray. The results are homogeneous, so each must be divided by
  // its own w.
  Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  Ray ray;
  ray.direction = math::Normalized(pb - pa);
  // Perspective rays start at the camera, as a pointer ray does; orthographic ones on the
  // near plane's point under the pointer.
  ray.origin = orthographic ? pa - ray.direction * nearClipPlane : GetTransform().Position();
  return ray;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  return ViewportPointToRay(ScreenToViewport(screen));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  // The point at distance z in front of the camera along the forward axis.
  Ray ray = ViewportPointToRay(viewport);
  Vec3 forward = GetTransform().Forward();
  float along = glm::dot(ray.direction, forward);
  if (orthographic) {
    Vec3 start = ray.origin;  // on the camera plane
    return start + forward * viewport.z;
  }
  // A ray almost at right angles to the forward axis never reaches the wanted depth, so the origin
  // is returned.
  if (std::abs(along) < 1e-6f) return ray.origin;
  // The ray is slanted, so it must run further than z: depth 10 with `along` 0.8 takes 12.5 units.
  return ray.origin + ray.direction * (viewport.z / along);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  // Under perspective a z of 0 yields the camera's own position whatever the pixel, so callers
  // must set z to the depth they want.
  return ViewportToWorldPoint(ScreenToViewport(screen));
}

PT_REGISTER_COMPONENT(Camera);

}  // namespace pt
