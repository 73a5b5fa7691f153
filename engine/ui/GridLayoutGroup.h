#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/ui/UILayoutElement.h"
#include "engine/ui/UIMath.h"

namespace pt {

template <class T>
class TypeBuilder;

// Data form of padding: {"left": 0, "right": 0, "top": 0, "bottom": 0} (keys optional).
template <>
struct FieldTraits<ui::Padding> {
  static bool Read(const Json& j, ui::Padding& out, LoadContext&, std::string& err) {
    if (!j.is_object()) {
      err = "expected {\"left\", \"right\", \"top\", \"bottom\"}";
      return false;
    }
    for (auto& [key, ptr] : {std::pair{"left", &out.left}, std::pair{"right", &out.right},
                             std::pair{"top", &out.top}, std::pair{"bottom", &out.bottom}}) {
      if (!j.contains(key)) continue;
      if (!j[key].is_number()) {
        err = std::string("padding \"") + key + "\" must be a number";
        return false;
      }
      *ptr = j[key].get<float>();
    }
    return true;
  }
  static Json Write(const ui::Padding& p, DumpContext&) {
    return Json{{"left", p.left}, {"right", p.right}, {"top", p.top}, {"bottom", p.bottom}};
  }
};

// Places the active children (with rect transforms) in a grid of equal cells: a fixed
// column count, a fixed row count, or as many as fit. Children get top-left anchors, the cell
// size, and the cell's place; their own pivots are respected.
class GridLayoutGroup : public Component, public IUILayoutElement {
 public:
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  ui::Padding padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  int childAlignment = 0;  // a TextAnchor value
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  static void Reflect(TypeBuilder<GridLayoutGroup>& t);

  ui::GridSettings Settings() const;
  // The size the cells need (what a content-size fitter gives the object).
  Vec2 PreferredSize() const;
  int CellCount() const;
  void LayoutChildren() override;
};

}  // namespace pt
