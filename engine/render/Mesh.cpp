/*
 * Builds the primitive shapes, lets living meshes be found by key, and turns mesh references into
 * data and back. Geometry goes through Builder, which gives each triangle three vertices of its
 * own. FieldTraits::Read resolves a name through Primitive or a key through LiveMeshes; raw arrays
 * pass Validate and then MakeFlat, in that order, because MakeFlat indexes the vertices unchecked.
 * Write sends a key instead of triangles for a mesh that is not a shared primitive. The
 * primitives, the key table and the id counter last for the whole process.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace pt {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  Mesh mesh;
  // The normal follows the winding a, b, c by the right-hand rule, so swapping two corners turns
  // the face round. The cross product is as long as twice the area; a triangle with almost none
  // has no usable direction and is dropped before the division, so fewer triangles may come out
  // than went in.
  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-12f) return;
    n /= len;
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (auto [p, t] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
      mesh.vertices.push_back(p);
      mesh.normals.push_back(n);
      mesh.uv.push_back(t);
    }
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2});
  }
  // Counter-clockwise seen from the front (the side the normal points to).
  void QuadFace(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua = {0, 0}, Vec2 ub = {1, 0},
                Vec2 uc = {1, 1}, Vec2 ud = {0, 1}) {
    Tri(a, b, c, ua, ub, uc);
    Tri(a, c, d, ua, uc, ud);
  }
};

// A surface of revolution about y: profile points (radius, height) from bottom to top.
Mesh Lathe(const std::vector<Vec2>& profile, int segments) {
  Builder b;
  for (int s = 0; s < segments; ++s) {
    float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
    Vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
    float u0 = float(s) / segments, u1 = float(s + 1) / segments;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
      Vec2 p = profile[i], q = profile[i + 1];
      // v follows the profile index, not the distance along it: the cylinder's four points get 0,
      // 1/3, 2/3 and 1, so its side takes the middle third of the texture.
      float v0 = float(i) / (profile.size() - 1), v1 = float(i + 1) / (profile.size() - 1);
      Vec3 a = d0 * p.x + Vec3(0, p.y, 0), bb = d1 * p.x + Vec3(0, p.y, 0);
      Vec3 c = d1 * q.x + Vec3(0, q.y, 0), d = d0 * q.x + Vec3(0, q.y, 0);
      // A ring of zero radius is one point on the axis, where one of the quad's two triangles
      // collapses. The cone's base (radius 0 to 0.5) keeps only the second and its side (0.5 to 0)
      // only the first, so 14 segments give 28 triangles.
      if (p.x > 1e-6f) b.Tri(a, bb, c, {u0, v0}, {u1, v0}, {u1, v1});
      if (q.x > 1e-6f) b.Tri(a, c, d, {u0, v0}, {u1, v1}, {u0, v1});
    }
  }
  return std::move(b.mesh);
}

Mesh MakeBox() {
  Builder b;
  const float h = 0.5f;
  // +x, -x, +y, -y, +z, -z faces.
  b.QuadFace({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
  b.QuadFace({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});
  b.QuadFace({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
  b.QuadFace({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
  b.QuadFace({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});
  b.QuadFace({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
  return std::move(b.mesh);
}

Mesh MakeSphere() {
  std::vector<Vec2> profile;
  const int rings = 8;
  for (int i = 0; i <= rings; ++i) {
    float t = -kPi / 2 + kPi * i / rings;
    profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t)});
  }
  // The rounded cosine of a quarter turn need not be exactly 0; this puts both poles on the axis,
  // where all segments meet.
  profile.front().x = 0;
  profile.back().x = 0;
  return Lathe(profile, 14);
}

Mesh MakeCapsule() {
  std::vector<Vec2> profile;
  const int cap = 4;
  for (int i = 0; i <= cap; ++i) {
    float t = -kPi / 2 + (kPi / 2) * i / cap;
    profile.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t)});
  }
  // The lower cap ends at (0.5, -0.5) and this one starts at (0.5, 0.5). Lathe joins the two
  // points with the band that forms the straight side, so both loops need their equator point.
  for (int i = 0; i <= cap; ++i) {
    float t = (kPi / 2) * i / cap;
    profile.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
  }
  profile.front().x = 0;
  profile.back().x = 0;
  return Lathe(profile, 14);
}

Mesh MakeCylinder() {
  return Lathe({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, 14);
}

Mesh MakeCone() {
  return Lathe({{0, 0}, {0.5f, 0}, {0, 1}}, 14);
}

Mesh MakePlane() {
  Builder b;
  const int n = 10;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      float x0 = -5.0f + x, x1 = x0 + 1, z0 = -5.0f + z, z1 = z0 + 1;
      Vec2 u0(float(x) / n, float(z) / n), u1(float(x + 1) / n, float(z + 1) / n);
      b.QuadFace({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {u0.x, u0.y}, {u0.x, u1.y},
                 {u1.x, u1.y}, {u1.x, u0.y});
    }
  return std::move(b.mesh);
}

// Faces -z (towards a camera looking down +z), as a sprite or picture quad does.
Mesh MakeQuad() {
  Builder b;
  b.QuadFace({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0}, {0, 1},
             {1, 1}, {1, 0});
  return std::move(b.mesh);
}

// Meshes handed out by key while they live, so that a copy of an object written as data and
// read back shares its original's mesh (meshes never change once made) instead of carrying
// all of its triangles through the data, or losing them.
class LiveMeshes {
 public:
  static LiveMeshes& Get() {
    static LiveMeshes live;
    return live;
  }
  // Scans the whole table, clearing out entries whose mesh has died on the way, so a mesh asked
  // for twice keeps its first key. A null mesh would match nothing and take a new key each time;
  // Write deals with null before calling.
  uint64_t KeyOf(const MeshRef& mesh) {
    std::lock_guard lock(mutex_);
    uint64_t found = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      MeshRef m = it->second.lock();
      if (!m) {
        it = meshes_.erase(it);
        continue;
      }
      if (m == mesh) found = it->first;
      ++it;
    }
    if (found) return found;
    // Held weakly, so having a key does not keep a mesh loaded. Keys count up from 1 and are not
    // reused, so an old key cannot reach a newer mesh, and 0 can mean not found.
    meshes_[next_] = mesh;
    return next_++;
  }
  MeshRef Find(uint64_t key) {
    std::lock_guard lock(mutex_);
    auto it = meshes_.find(key);
    return it == meshes_.end() ? nullptr : it->second.lock();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<uint64_t, std::weak_ptr<const Mesh>> meshes_;
  uint64_t next_ = 1;
};

}  // namespace

uint64_t Mesh::NextId() {
  // Ids start at 1, which lets MeshRenderer use 0 for no mesh. A copied or moved Mesh takes its
  // source's id, as the member initialiser that calls this does not run then.
  static std::atomic<uint64_t> next{1};
  return next++;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: x values from 3 to 5 give 3 and
  // 5, not 0 and 5.
  boundsMin = boundsMax = vertices[0];
  for (const Vec3& v : vertices) {
    boundsMin = glm::min(boundsMin, v);
    boundsMax = glm::max(boundsMax, v);
  }
}

// Two triangles sharing four vertices come out with six. Old normals are discarded and triangles
// without area vanish. Indices must already be in range; only a short or missing uv array is
// tolerated, giving (0, 0).
void Mesh::MakeFlat() {
  Builder b;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    auto at = [&](size_t k) { return vertices[triangles[i + k]]; };
    auto tex = [&](size_t k) {
      return triangles[i + k] < uv.size() ? uv[triangles[i + k]] : Vec2(0);
    };
    b.Tri(at(0), at(1), at(2), tex(0), tex(1), tex(2));
  }
  vertices = std::move(b.mesh.vertices);
  normals = std::move(b.mesh.normals);
  uv = std::move(b.mesh.uv);
  triangles = std::move(b.mesh.triangles);
  RecalculateBounds();
}

bool Mesh::Validate(std::string& error) const {
  if (triangles.size() % 3 != 0) {
    error = "triangle index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
    return false;
  }
  for (uint32_t i : triangles)
    if (i >= vertices.size()) {
      error = "triangle index " + std::to_string(i) + " is outside the " +
              std::to_string(vertices.size()) + " vertices";
      return false;
    }
  if (!normals.empty() && normals.size() != vertices.size()) {
    error = "normals and vertices differ in count";
    return false;
  }
  if (!uv.empty() && uv.size() != vertices.size()) {
    error = "uv and vertices differ in count";
    return false;
  }
  return true;
}

const char* Mesh::PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return "Box";
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
    case PrimitiveType::Cylinder:
      return "Cylinder";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Quad:
      return "Quad";
    case PrimitiveType::Cone:
      return "Cone";
  }
  return "Box";
}

bool Mesh::ParsePrimitive(const std::string& name, PrimitiveType& out) {
  // Cone has to stay last in the enum, with no gaps before it, for this loop to reach every name.
  // Matching is case-sensitive, and `out` is left alone when nothing matches.
  for (int i = 0; i <= static_cast<int>(PrimitiveType::Cone); ++i) {
    auto t = static_cast<PrimitiveType>(i);
    if (name == PrimitiveName(t) || (name == "Cube" && t == PrimitiveType::Box)) {
      out = t;
      return true;
    }
  }
  return false;
}

MeshRef Mesh::Primitive(PrimitiveType type) {
  // Built once per process and never changed afterwards, so sharing them is safe.
  static const std::array<MeshRef, 7> meshes = [] {
    std::array<MeshRef, 7> all;
    // The order must follow PrimitiveType: the index is cast to it for the name and is the lookup
    // index below.
    Mesh (*makers[7])() = {MakeBox,   MakeSphere, MakeCapsule, MakeCylinder,
                           MakePlane, MakeQuad,   MakeCone};
    for (int i = 0; i < 7; ++i) {
      auto m = std::make_shared<Mesh>(makers[i]());
      m->name = PrimitiveName(static_cast<PrimitiveType>(i));
      // The makers leave the bounds at zero, which MeshRenderer would take for a single point.
      m->RecalculateBounds();
      all[i] = m;
    }
    return all;
  }();
  int index = static_cast<int>(type);
  return meshes[index >= 0 && index < 7 ? index : 0];
}

bool FieldTraits<MeshRef>::Read(const Json& j, MeshRef& out, LoadContext& ctx, std::string& err) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (j.is_string()) {
    PrimitiveType type;
    if (!Mesh::ParsePrimitive(j.get<std::string>(), type)) {
      err = "unknown mesh '" + j.get<std::string>() +
            "' (expected Box, Sphere, Capsule, Cylinder, Plane, Quad or Cone)";
      return false;
    }
    out = Mesh::Primitive(type);
    return true;
  }
  if (j.is_object() && j.contains("instance") && !j.contains("vertices")) {
    MeshRef live = j["instance"].is_number_unsigned()
                       ? LiveMeshes::Get().Find(j["instance"].get<uint64_t>())
                       : nullptr;
    if (!live) {
      err = "mesh '" + j.value("name", std::string()) + "' is no longer loaded";
      return false;
    }
    out = live;
    return true;
  }
  if (!j.is_object() || !j.contains("vertices") || !j.contains("triangles")) {
    err = "expected a primitive name or an object with \"vertices\" and \"triangles\"";
    return false;
  }
  auto mesh = std::make_shared<Mesh>();
  if (!FieldTraits<std::vector<Vec3>>::Read(j["vertices"], mesh->vertices, ctx, err) ||
      !FieldTraits<std::vector<uint32_t>>::Read(j["triangles"], mesh->triangles, ctx, err)) {
    err = "mesh: " + err;
    return false;
  }
  if (j.contains("uv") && !FieldTraits<std::vector<Vec2>>::Read(j["uv"], mesh->uv, ctx, err)) {
    err = "mesh uv: " + err;
    return false;
  }
  if (!mesh->Validate(err)) {
    err = "mesh: " + err;
    return false;
  }
  mesh->name = j.value("name", std::string("data"));
  mesh->MakeFlat();
  // Assigned last, so a failed read leaves the caller's mesh as it was.
  out = mesh;
  return true;
}

Json FieldTraits<MeshRef>::Write(const MeshRef& m, DumpContext&) {
  if (!m) return nullptr;
  // Only the shared primitive itself goes by its name; any other mesh (from data or made in
  // code, even one named like a primitive) goes by its name and live key.
  PrimitiveType type;
  if (Mesh::ParsePrimitive(m->name, type) && Mesh::Primitive(type) == m) return m->name;
  return Json{{"name", m->name}, {"instance", LiveMeshes::Get().KeyOf(m)}};
}

}  // namespace pt
