// GPU copies of meshes and pictures, made on first use and freed once nobody holds the source.
#include "engine/render/GlRendererImpl.h"

namespace pt {

// Returns the cached GPU copy for this mesh id, or uploads one. An id already present is returned
// without looking at the vertices, so new geometry needs a new id. Entries made here have no
// source yet; the overload taking a MeshRef fills it in.
GpuMesh& GlRenderer::Impl::MeshFor(const Mesh& m) {
  auto it = meshes.find(m.id);
  if (it != meshes.end()) return it->second;
  GpuMesh g;
  std::vector<float> data;
  data.reserve(m.vertices.size() * 8);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    // A vertex takes eight floats: position, normal, uv. Where normals or uvs run short, an upward
    // normal and a zero uv stand in, so the stride stays the same.
    Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
    Vec2 uv = i < m.uv.size() ? m.uv[i] : Vec2(0);
    data.insert(data.end(),
                {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, n.x, n.y, n.z, uv.x, uv.y});
  }
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<void*>(6 * sizeof(float)));
  // The vertex array records the index buffer binding, so this has to happen while g.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t)), m.triangles.data(),
               GL_STATIC_DRAW);
  // Slots 3 to 8 advance once per instance instead of once per vertex: six slots of four floats,
  // matching the 24 floats of an Instance. Only the divisors are set here, not the pointers.
  for (GLuint a = 3; a <= 8; ++a) glVertexAttribDivisor(a, 1);
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.triangles.size());
  return meshes.emplace(m.id, g).first->second;
}

GpuMesh& GlRenderer::Impl::MeshFor(const MeshRef& m) {
  GpuMesh& g = MeshFor(*m);
  if (g.source.expired()) g.source = m;
  return g;
}

GLuint GlRenderer::Impl::TextureFor(const PictureRef& picture, bool repeat, bool smooth) {
  // glTexImage2D would read past the end of short pixel data: a 2 by 2 picture needs 16 bytes.
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->rgba.size() < static_cast<size_t>(picture->width) * picture->height * 4)
    return whiteTexture;
  uint64_t key = picture->id ? picture->id : reinterpret_cast<uintptr_t>(picture.get());
  GpuTexture& t = textures[key];
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // A picture without an id is keyed by its address, which a later picture can reuse. Comparing
  // the source as well as the version catches that and uploads the new pixels.
  if (t.source.lock() != picture || t.version != picture->version || t.version == 0) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    t.source = picture;
    t.version = picture->version ? picture->version : 1;
    // Otherwise a new entry asked for repeat and smooth would already match its defaults, and the
    // texture would keep GL's own filter settings.
    t.repeat = !repeat;  // force the parameters below
  }
  if (t.repeat != repeat || t.smooth != smooth) {
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    t.repeat = repeat;
    t.smooth = smooth;
  }
  return t.id;
}

void GlRenderer::Impl::CollectGarbage() {
  // Now and then, free GPU copies of meshes and pictures nobody holds any more.
  if (++frameCounter % 120 != 0) return;
  for (auto it = meshes.begin(); it != meshes.end();) {
    // Meshes with ids up to 71 stay even when their source has expired. erase returns the next
    // entry, so the loop never steps from a freed one.
    if (it->second.source.expired() && it->first > 7 + 64) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pt
