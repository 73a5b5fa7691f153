#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Sets the draw order of its object at the first update: with `isUI`, the sorting order of
// its canvas (added when there is none), drawn on its own; otherwise that of every renderer in
// its hierarchy.
class UIDepth : public pt::Component {
 public:
  int order = 0;
  bool isUI = false;

  static void Reflect(pt::TypeBuilder<UIDepth>& t);
  void Start() override;
};
