#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {
class Text;
}

// Shows one of the game's tips, picked at random on each visit of the loading screen.
class LoadingTips : public pt::Component {
 public:
  pt::Handle<pt::Text> label;
  std::vector<std::string> tips;

  static void Reflect(pt::TypeBuilder<LoadingTips>& t);

  void Start() override;
};
