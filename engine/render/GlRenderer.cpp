#include "engine/render/GlRenderer.h"

namespace pt {
struct GlRenderer::Impl {};
std::unique_ptr<GlRenderer> GlRenderer::Create(bool, int, std::string& error) {
  error = "not yet";
  return nullptr;
}
GlRenderer::~GlRenderer() = default;
void GlRenderer::Render(Engine&, RenderSystem&, int, int, RenderStats&) {}
bool GlRenderer::ReadFrame(Picture&) {
  return false;
}
std::string GlRenderer::DeviceName() const {
  return {};
}
}  // namespace pt
