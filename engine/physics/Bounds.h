/*
 * Keeps a box as its centre and full size and derives the corners on demand for containment,
 * nearest-point and merge queries.
 */
#pragma once
#include "engine/core/Math.h"

namespace pt {

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0};
  Vec3 size{0};

  Vec3 Extents() const { return size * 0.5f; }
  Vec3 Min() const { return center - size * 0.5f; }
  Vec3 Max() const { return center + size * 0.5f; }
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, hi - lo}; }
  bool Contains(const Vec3& p) const {
    Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, Min(), Max()); }
  // A default box counts as the point at the origin: merging a box from 2 to 4 into it gives 0 to
  // 4.
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
  }
};

}  // namespace pt
