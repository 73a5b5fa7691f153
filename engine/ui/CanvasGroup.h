#pragma once
#include "engine/core/Component.h"

namespace pt {

template <class T>
class TypeBuilder;
class GameObject;

// Fades, disables or hides from the pointer a whole subtree of the UI at once. Groups nest:
// alphas multiply and any group that is not interactable (or does not block) wins, up to a
// group that ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Reflect(TypeBuilder<CanvasGroup>& t);

  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The combined effect of the groups on `object` and its parents.
  static Effect For(const GameObject& object);
};

}  // namespace pt
