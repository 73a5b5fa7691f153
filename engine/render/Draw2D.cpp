#include "engine/render/Draw2D.h"

namespace pt {

Draw2D::Draw2D(Engine& engine) : engine_(engine) {
  // FrameEnd runs after rendering, so the renderer has drawn this frame's items by then.
  hook_ = engine_.AddPhaseHook(Phase::FrameEnd, [this] { EndFrame(); });
}

Draw2D::~Draw2D() {
  engine_.RemovePhaseHook(hook_);
}

void Draw2D::EndFrame() {
  lastFrame_.swap(items_);
  items_.clear();
}

}  // namespace pt
