/*
 * Connects the scrolling list to the puzzle menu. Awake hands scrollLoop the picture count and a
 * callback; when called with an index and a cell, FillCell dresses that cell and notes its picture
 * in shown_. A tap looks the cell up again through PictureOf and passes the picture to menu.
 */
#include "game/ui/puzzle/PuzzlePictureList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/UIScrollLoop.h"
#include "game/ui/puzzle/UIDragMenu.h"

PT_REGISTER_COMPONENT(PuzzlePictureList);

void PuzzlePictureList::Reflect(pt::TypeBuilder<PuzzlePictureList>& t) {
  t.Field("scrollLoop", &PuzzlePictureList::scrollLoop)
      .Field("menu", &PuzzlePictureList::menu)
      .Field("amount", &PuzzlePictureList::amount);
}

void PuzzlePictureList::Awake() {
  // Set before the list lays its cells out at its start.
  if (!scrollLoop) return;
  scrollLoop->amount = amount;
  scrollLoop->updateChildrenCallback = [this](int index, pt::Transform& cell) {
    FillCell(index, cell);
  };
}

std::string PuzzlePictureList::PictureOf(const pt::GameObject& cell) const {
  auto it = shown_.find(&cell);
  return it == shown_.end() ? "" : it->second;
}

void PuzzlePictureList::FillCell(int index, pt::Transform& cell) {
  if (index < 0 || index >= amount) return;
  pt::GameObject& object = cell.GetGameObject();
  std::string picture = std::to_string(index + 1);
  // Must be read before the next line writes the entry, or no cell would count as new and get its
  // listener.
  bool first = shown_.find(&object) == shown_.end();
  shown_[&object] = picture;
  if (auto* image = object.GetComponent<pt::Image>()) {
    const pt::Resources& resources = GetEngine().GetResources();
    std::string thumb = "PuzzleThumb/" + picture;
    // A missing thumbnail clears the sprite, so a reused cell does not keep showing its previous
    // picture.
    image->sprite =
        pt::Sprite::Exists(resources, thumb) ? pt::Sprite::Load(resources, thumb) : nullptr;
  }
  if (pt::Transform* label = cell.Find("Label"))
    if (auto* text = label->GetGameObject().GetComponent<pt::Text>()) text->SetText(picture);
  // Cells are reused for other pictures as the list scrolls: the one listener asks which
  // picture its cell shows at the moment of the tap.
  if (first)
    if (auto* button = object.GetComponent<pt::Button>()) {
      // The listener may outlive the list or the cell, so it holds handles and tests them at each
      // tap.
      pt::Handle<pt::GameObject> self = &object;
      pt::Handle<PuzzlePictureList> list = this;
      button->onClick.AddListener([list, self] {
        if (!list || !self || !list->menu) return;
        std::string chosen = list->PictureOf(*self);
        if (!chosen.empty()) list->menu->EnterGame(chosen);
      });
    }
}
