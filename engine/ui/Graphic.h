#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIMath.h"

namespace pt {

template <class T>
class TypeBuilder;
class RectTransform;
class UISystem;

// What a widget needs to draw itself this frame.
struct UIDrawContext {
  float alpha = 1;  // canvas groups above
  bool clipped = false;
  ui::Box clip;
  float scale = 1;  // pixels per UI unit at this widget (canvas scale times local scales)
  UISystem* system = nullptr;
};

// Base of everything visible on a canvas: a colour, and whether the pointer can hit it.
class Graphic : public Component {
 public:
  Vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;

  static void Reflect(TypeBuilder<Graphic>& t);

  RectTransform* Rect() const;
  // The colour as drawn: the colour times the tint of a selectable control (hover, pressed,
  // disabled), which leaves `color` itself to the game (fades set it).
  Vec4 DrawColor() const { return color * tint_; }
  void SetTint(const Vec4& tint) { tint_ = tint; }
  const Vec4& Tint() const { return tint_; }
  void SetColor(const Vec4& c) { color = c; }

  // False hides the widget from drawing and from the pointer (on-screen controls switched off).
  virtual bool Shown() const { return true; }
  // Adds this widget's drawing to `out`; `box` is its rect on the screen.
  virtual void Populate(UIDrawList& out, const ui::Box& box, const UIDrawContext& ctx);
  // The size this widget would like (text extent, picture size); negative: no preference.
  virtual Vec2 PreferredSize() { return Vec2(-1); }

 protected:
  // A rounded or square box of colour, faded and clipped by the context.
  static void AddRect(UIDrawList& out, const ui::Box& box, Vec4 color, float radius,
                      const UIDrawContext& ctx);

 private:
  Vec4 tint_{1, 1, 1, 1};
};

}  // namespace pt
