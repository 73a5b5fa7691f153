#pragma once
#include <memory>
#include <string>

#include "engine/image/Picture.h"

namespace pt {

class Engine;
class RenderSystem;
struct RenderStats;

// Draws the scene with OpenGL: sky, shadow map from the sun, lit and fogged instanced meshes,
// light beams, particles, 3D text, then the 2D layer. Frames are drawn into an off-screen
// multisampled buffer, resolved, and copied to the window, so the last frame can be read back
// at any time for screenshots.
class GlRenderer {
 public:
  static std::unique_ptr<GlRenderer> Create(bool gles, int samples, std::string& error);
  ~GlRenderer();

  void Render(Engine& engine, RenderSystem& system, int width, int height, RenderStats& stats);
  bool ReadFrame(Picture& out);
  std::string DeviceName() const;

  struct Impl;

 private:
  GlRenderer() = default;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pt
