#pragma once

namespace pt {

// Components that take part in the UI layout pass implement these. For each active object of a
// canvas, top-down: LayoutSelf (fitters size their own rect), then the rect is applied to the
// transform, then LayoutChildren (groups place their children, sliders their fill), then the
// children, then LayoutDone (scroll views clamp their content and report the new position).
// `finalPass` is true for the pass of the UILayout phase (once a frame, where motion such as
// scroll inertia advances); the event phase runs a pass too, so hits use current rects.
class IUILayoutElement {
 public:
  virtual ~IUILayoutElement() = default;
  virtual void LayoutSelf() {}
  virtual void LayoutChildren() {}
  virtual void LayoutDone(bool /*finalPass*/) {}
};

}  // namespace pt
