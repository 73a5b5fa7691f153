#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class UIScrollLoop;
class UIDragMenu;
namespace pt {
class Transform;
}

// The puzzle menu's grid of pictures: a looping list of a few cells over `amount` pictures.
// Cell i shows thumbnail "PuzzleThumb/<i + 1>" with its number in the child "Label", and a tap
// on it enters the puzzle with picture "<i + 1>".
class PuzzlePictureList : public pt::Component {
 public:
  pt::Handle<UIScrollLoop> scrollLoop;
  pt::Handle<UIDragMenu> menu;
  int amount = 30;

  static void Reflect(pt::TypeBuilder<PuzzlePictureList>& t);
  void Awake() override;

  // Fills one cell with picture `index` (0-based); indexes outside the pictures are ignored.
  void FillCell(int index, pt::Transform& cell);
  // The picture a cell stands for now ("" for none yet).
  std::string PictureOf(const pt::GameObject& cell) const;

 private:
  std::map<const pt::GameObject*, std::string> shown_;
};
