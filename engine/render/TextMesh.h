#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// Text standing in the 3D scene (a clock on a bomb, a shop sign), facing -z like a quad.
// One line is `characterSize` × `fontSize` world units tall (0.1 × 10: one metre).
class TextMesh : public Component {
 public:
  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  std::string text;
  int fontSize = 10;
  float characterSize = 0.1f;
  Vec4 color{0.23f, 0.25f, 0.35f, 1};
  Anchor anchor = Anchor::MiddleCenter;

  static void Reflect(TypeBuilder<TextMesh>& t);
  void Awake() override;
  const std::string& GetText() const { return text; }
  void SetText(const std::string& value) { text = value; }
  // World height of one line of text.
  float LineHeight() const { return characterSize * static_cast<float>(fontSize); }
};

}  // namespace pt
