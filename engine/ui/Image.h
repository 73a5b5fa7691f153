#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace pt {

// A picture, or a plain (optionally rounded) box of colour when it has none. The filled type
// shows only part of it, the fill amount (0..1), which is how bars show progress; the sliced
// type keeps the picture's border unstretched.
class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };

  SpriteRef sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
  bool fillClockwise = true;
  bool preserveAspect = false;
  float cornerRadius = 0;  // rounded corners of a box without a picture, in UI units

  static void Reflect(TypeBuilder<Image>& t);

  float FillAmount() const { return fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  void Populate(UIDrawList& out, const ui::Box& box, const UIDrawContext& ctx) override;
  Vec2 PreferredSize() override;

  // The part of the unit square shown by a filled image (min, size), for drawing and tests.
  ui::Box FilledPart() const;
};

}  // namespace pt
