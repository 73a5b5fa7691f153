/*
 * Collects shapes as world-space triangles in flat arrays, where three indices and one walkable
 * flag belong to each triangle and must grow together. The Add methods place vertices first and
 * then send triangles through AddOrientedTriangle, which settles their winding. Upright boxes and
 * cylinders also leave a solid with a footprint and height range. Append joins two sets by
 * shifting indices, and Inside cuts out a new set for one box of the world.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <cmath>

namespace pt {

namespace {

Vec3 Apply(const Mat4& m, const Vec3& p) {
  return Vec3(m * Vec4(p, 1.0f));
}

Vec3 VertexAt(const std::vector<float>& v, int i) {
  return Vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]);
}

// An upright shape keeps its local up axis along world up, so its footprint is a flat polygon.
bool IsUpright(const Mat4& toWorld) {
  // Column 1 is where the local y axis points; normalizing removes the scale. The 0.999 limit
  // allows a tilt of about 2.5 degrees, and an upside-down shape does not pass.
  Vec3 up = glm::normalize(Vec3(toWorld[1]));
  return up.y > 0.999f;
}

}  // namespace

// Returns the new vertex's index. Equal positions are not merged.
int NavGeometry::AddVertex(const Vec3& p) {
  vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
  return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavGeometry::AddOrientedTriangle(int a, int b, int c, const Vec3& outward, bool walkable) {
  // With a at the origin, b = (1,0,0) and c = (0,0,1), the cross product is (0,-1,0). For an
  // outward direction of +y the dot product is -1, so b and c are swapped. At exactly 0, as for a
  // vertical wall against +y, the order stays.
  Vec3 pa = VertexAt(vertices_, a), pb = VertexAt(vertices_, b), pc = VertexAt(vertices_, c);
  // Recast reads a triangle's normal as (b - a) x (c - a).
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
  triangles_.insert(triangles_.end(), {a, b, c});
  areas_.push_back(walkable ? 1 : 0);
}

int NavGeometry::AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                              const Mat4& toWorld, bool walkable) {
  // Read before the vertices go in, since the mesh's own indices start at 0 and must be shifted
  // past those already stored.
  const int base = VertexCount();
  for (const Vec3& v : vertices) AddVertex(Apply(toWorld, v));
  const int count = static_cast<int>(vertices.size());
  int skipped = 0;
  // Indices left over at the end are ignored: 7 of them make two triangles. Adding to i, rather
  // than subtracting from the unsigned size, keeps an empty list from wrapping around.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++skipped;
      continue;
    }
    AddOrientedTriangle(base + a, base + b, base + c, Vec3(0, 1, 0), walkable);
  }
  return skipped;
}

void NavGeometry::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool walkable) {
  const Vec3 h = size * 0.5f;
  int idx[8];
  Vec3 world[8];
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the sign per axis: corner 5 (binary 101) is +x, -y, +z. The face table
    // and footprint below depend on this numbering.
    Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    world[i] = Apply(toWorld, local);
    idx[i] = AddVertex(world[i]);
  }
  const Vec3 mid = Apply(toWorld, center);
  // Each face as four corner indices (bit 0: x, bit 1: y, bit 2: z).
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                   {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    Vec3 faceMid = (world[f[0]] + world[f[1]] + world[f[2]] + world[f[3]]) * 0.25f;
    // Outward is measured from the placed centre, so faces are wound correctly even when the
    // transform mirrors the box.
    Vec3 out = faceMid - mid;
    AddOrientedTriangle(idx[f[0]], idx[f[1]], idx[f[2]], out, walkable);
    AddOrientedTriangle(idx[f[0]], idx[f[2]], idx[f[3]], out, walkable);
  }
  if (IsUpright(toWorld)) {
    // The bottom corners in order around the box; 0, 1, 4, 5 would make a polygon that crosses
    // itself.
    std::vector<Vec3> footprint = {world[0], world[1], world[5], world[4]};
    float minY = world[0].y, maxY = world[0].y;
    for (const Vec3& p : world) {
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    AddSolid(footprint, minY, maxY);
  }
}

void NavGeometry::AddPlane(const Mat4& toWorld, const Vec3& center, const Vec2& size,
                           bool walkable) {
  const Vec2 h = size * 0.5f;
  int idx[4];
  for (int i = 0; i < 4; ++i) {
    // The second component of `size` runs along z. Both triangles share the diagonal from corner 0
    // to corner 3.
    Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, 0, (i & 2) ? h.y : -h.y);
    idx[i] = AddVertex(Apply(toWorld, local));
  }
  // A w of 0 leaves out the translation, as this is a direction and not a point.
  Vec3 up = Vec3(toWorld * Vec4(0, 1, 0, 0));
  AddOrientedTriangle(idx[0], idx[1], idx[3], up, walkable);
  AddOrientedTriangle(idx[0], idx[3], idx[2], up, walkable);
}

void NavGeometry::AddCylinder(const Mat4& toWorld, const Vec3& center, float radius, float height,
                              bool walkable, int segments) {
  // Fewer than 3 sides would enclose nothing. The default of 12 gives 26 vertices and 48
  // triangles.
  segments = std::clamp(segments, 3, 64);
  const int bottomCenter = AddVertex(Apply(toWorld, center - Vec3(0, height * 0.5f, 0)));
  const int topCenter = AddVertex(Apply(toWorld, center + Vec3(0, height * 0.5f, 0)));
  const Vec3 up = Vec3(toWorld * Vec4(0, 1, 0, 0));
  const Vec3 mid = Apply(toWorld, center);
  std::vector<int> bottom(segments), top(segments);
  std::vector<Vec3> footprint;
  float minY = 1e30f, maxY = -1e30f;
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
    // Rim points lie on the circle, so the flat sides cut inside it: with 12 sides and radius 1
    // their middles are about 0.97 from the axis.
    Vec3 rim(std::sin(a) * radius, 0, std::cos(a) * radius);
    Vec3 wb = Apply(toWorld, center + rim - Vec3(0, height * 0.5f, 0));
    Vec3 wt = Apply(toWorld, center + rim + Vec3(0, height * 0.5f, 0));
    bottom[i] = AddVertex(wb);
    top[i] = AddVertex(wt);
    footprint.push_back(wb);
    minY = std::min({minY, wb.y, wt.y});
    maxY = std::max({maxY, wb.y, wt.y});
  }
  for (int i = 0; i < segments; ++i) {
    // Wraps around so that the last side joins the first.
    int j = (i + 1) % segments;
    // The midpoint of two opposite corners is the middle of the side face, so subtracting the
    // centre gives its outward direction.
    Vec3 side = (VertexAt(vertices_, bottom[i]) + VertexAt(vertices_, top[j])) * 0.5f - mid;
    AddOrientedTriangle(bottom[i], bottom[j], top[j], side, walkable);
    AddOrientedTriangle(bottom[i], top[j], top[i], side, walkable);
    AddOrientedTriangle(topCenter, top[i], top[j], up, walkable);
    AddOrientedTriangle(bottomCenter, bottom[i], bottom[j], -up, walkable);
  }
  if (IsUpright(toWorld)) AddSolid(footprint, minY, maxY);
}

void NavGeometry::AddSolid(const std::vector<Vec3>& corners, float minY, float maxY) {
  Solid s;
  // The corners are flattened to minY, which removes small height differences left by a slight
  // tilt.
  for (const Vec3& c : corners) s.footprint.insert(s.footprint.end(), {c.x, minY, c.z});
  s.minY = minY;
  s.maxY = maxY;
  solids_.push_back(std::move(s));
}

void NavGeometry::Append(const NavGeometry& other) {
  // `other` must be a different object, because its arrays are read while this one's grow. The
  // base is taken before the insert so that the appended indices point at the appended vertices.
  const int base = VertexCount();
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  for (int t : other.triangles_) triangles_.push_back(base + t);
  areas_.insert(areas_.end(), other.areas_.begin(), other.areas_.end());
  solids_.insert(solids_.end(), other.solids_.begin(), other.solids_.end());
}

bool NavGeometry::Bounds(Vec3& min, Vec3& max) const {
  if (vertices_.empty()) return false;
  // Starting from a real vertex rather than zero keeps the origin out of the bounds. The arguments
  // are unchanged when there are no vertices.
  min = max = VertexAt(vertices_, 0);
  for (int i = 1; i < VertexCount(); ++i) {
    Vec3 p = VertexAt(vertices_, i);
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  return true;
}

namespace {

// Sutherland-Hodgman: the part of a convex polygon on the inner side of the plane
// `axis` = `limit` (`below`: values up to the limit are inside).
std::vector<Vec3> ClipPolygon(const std::vector<Vec3>& poly, int axis, float limit, bool below) {
  // Points exactly on the limit count as inside. A convex polygon gains at most one corner per
  // cut, so a triangle cut four times has at most 7.
  std::vector<Vec3> out;
  auto inside = [&](const Vec3& p) { return below ? p[axis] <= limit : p[axis] >= limit; };
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec3& a = poly[i];
    const Vec3& b = poly[(i + 1) % poly.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      // The ends lie on different sides here, so the divisor is not zero. From 2 to 6 with the
      // limit at 3, t is 0.25.
      const float t = (limit - a[axis]) / (b[axis] - a[axis]);
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}

}  // namespace

NavGeometry NavGeometry::Inside(const Vec3& min, const Vec3& max) const {
  NavGeometry out;
  auto at = [this](int i) {
    return Vec3(vertices_[3 * i], vertices_[3 * i + 1], vertices_[3 * i + 2]);
  };
  for (size_t t = 0; t < areas_.size(); ++t) {
    const int* tri = &triangles_[3 * t];
    std::vector<Vec3> poly{at(tri[0]), at(tri[1]), at(tri[2])};
    const Vec3 lo = glm::min(poly[0], glm::min(poly[1], poly[2]));
    const Vec3 hi = glm::max(poly[0], glm::max(poly[1], poly[2]));
    // Triangles that just touch the top or bottom height are kept.
    if (hi.y < min.y || lo.y > max.y) continue;
    // Cut at the box's sides (not its top and bottom: a slope keeps its whole height).
    for (int axis : {0, 2}) {
      // A cut can leave nothing, so the size is checked before each further cut.
      if (poly.size() >= 3) poly = ClipPolygon(poly, axis, min[axis], false);
      if (poly.size() >= 3) poly = ClipPolygon(poly, axis, max[axis], true);
    }
    if (poly.size() < 3) continue;
    // A fan over the clipped polygon keeps the triangle's winding.
    const int first = out.AddVertex(poly[0]);
    int previous = out.AddVertex(poly[1]);
    // A polygon of n corners gives n - 2 triangles, and they inherit the walkable flag of the one
    // they were cut from.
    for (size_t k = 2; k < poly.size(); ++k) {
      const int next = out.AddVertex(poly[k]);
      out.triangles_.insert(out.triangles_.end(), {first, previous, next});
      out.areas_.push_back(areas_[t]);
      previous = next;
    }
  }
  for (const Solid& solid : solids_) {
    Vec3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i + 2 < solid.footprint.size(); i += 3) {
      const Vec3 p(solid.footprint[i], solid.footprint[i + 1], solid.footprint[i + 2]);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // Compares the footprint's bounding rectangle, so a rotated solid may be kept although just
    // its rectangle reaches the box. Solids are copied whole, not cut.
    if (hi.x < min.x || lo.x > max.x || hi.z < min.z || lo.z > max.z || solid.maxY < min.y ||
        solid.minY > max.y)
      continue;
    out.solids_.push_back(solid);
  }
  return out;
}

}  // namespace pt
