#pragma once
#include "engine/core/Component.h"

namespace pt {

template <class T>
class TypeBuilder;

// Clips everything below this object to its rect (a scroll view's viewport). `Mask` does the
// same for layouts that name it so; `showMaskGraphic` false hides the object's own graphic.
class RectMask2D : public Component {
 public:
  static void Reflect(TypeBuilder<RectMask2D>& t);
};

class Mask : public RectMask2D {
 public:
  bool showMaskGraphic = true;
  static void Reflect(TypeBuilder<Mask>& t);
};

}  // namespace pt
