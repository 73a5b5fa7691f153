#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UILayoutElement.h"

namespace pt {

template <class T>
class TypeBuilder;

// Keeps its rect inside the screen's safe area (the part free of notches, rounded corners and
// the home indicator) on a screen-space canvas, at every layout pass, so rotating the phone is
// followed. Along an axis where the rect stretches with its parent, the ends that reach into an
// unsafe border are pulled in (a full-screen panel becomes a safe-area panel); along an axis
// of fixed size the whole rect moves just far enough in. The designed anchored position and
// size are remembered; changes made to them from code or data become the new design.
class SafeArea : public Component, public IUILayoutElement {
 public:
  static void Reflect(TypeBuilder<SafeArea>& t);
  void LayoutSelf() override;

 private:
  Vec2 designPosition_{0}, designSize_{0};
  Vec2 writtenPosition_{0}, writtenSize_{0};
  bool written_ = false;
};

}  // namespace pt
