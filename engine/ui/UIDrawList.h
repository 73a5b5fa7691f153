#pragma once
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/ui/UIMath.h"

namespace pt {

// What a canvas draws this frame: 2D items in screen pixels (y up), in drawing order.
using UIDrawList = std::vector<Draw2DItem>;

inline Rect2D ToRect2D(const ui::Box& b) {
  return {b.min.x, b.min.y, b.size.x, b.size.y};
}

}  // namespace pt
