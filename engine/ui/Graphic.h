#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIMath.h"

namespace pt {

template <class T>
class TypeBuilder;
class RectTransform;

// What a widget needs to draw itself this frame.
struct UIDrawContext {
  float alpha = 1;      // canvas groups above
  bool clipped = false;
  ui::Box clip;
  float scale = 1;      // pixels per UI unit at this widget (canvas scale times local scales)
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

  // Adds this widget's drawing to `out`.
  virtual void Populate(UIDrawList& out, const UIDrawContext& ctx) const;
  // The size this widget would like (text extent, picture size); negative: no preference.
  virtual Vec2 PreferredSize() const { return Vec2(-1); }

 protected:
  // The rect's screen box.
  ui::Box ScreenBox() const;

 private:
  Vec4 tint_{1, 1, 1, 1};
};

}  // namespace pt
