#pragma once
#include "engine/core/Math.h"

namespace pt {

// An axis-aligned box in world space.
struct Bounds3 {
  Vec3 min{0}, max{0};
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  // The box around a local box carried by a matrix.
  static Bounds3 Transformed(const Mat4& m, const Vec3& localMin, const Vec3& localMax) {
    Vec3 c = (localMin + localMax) * 0.5f, e = (localMax - localMin) * 0.5f;
    Vec3 wc = Vec3(m * Vec4(c, 1));
    Vec3 we(0);
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) we[i] += std::abs(m[k][i]) * e[k];
    return {wc - we, wc + we};
  }
};

// The six planes of a view volume, pointing inwards (ax + by + cz + d >= 0 inside).
struct Frustum {
  Vec4 planes[6];
  // From a projection × view matrix (GL clip conventions).
  static Frustum FromMatrix(const Mat4& viewProjection) {
    Frustum f;
    const Mat4& m = viewProjection;
    Vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    f.planes[0] = row[3] + row[0];
    f.planes[1] = row[3] - row[0];
    f.planes[2] = row[3] + row[1];
    f.planes[3] = row[3] - row[1];
    f.planes[4] = row[3] + row[2];
    f.planes[5] = row[3] - row[2];
    for (Vec4& p : f.planes) p /= glm::length(Vec3(p));
    return f;
  }
  // -1 wholly outside, 1 wholly inside, 0 across a plane (or not sure).
  int Classify(const Bounds3& b) const {
    Vec3 c = b.Center(), e = b.Extents();
    int side = 1;
    for (const Vec4& p : planes) {
      float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
      float d = glm::dot(Vec3(p), c) + p.w;
      if (d < -r) return -1;
      if (d < r) side = 0;
    }
    return side;
  }
  bool Intersects(const Bounds3& b) const {
    Vec3 c = b.Center(), e = b.Extents();
    for (const Vec4& p : planes) {
      float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

}  // namespace pt
