#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// A way into a heavy scene through the loading screen, for buttons and triggers: Open stores
// the target as the scene the loading screen loads next and opens "LoadScreen".
class LoadScreenLink : public pt::Component {
 public:
  static constexpr const char* kLoadScreen = "LoadScreen";

  std::string sceneToLoad;

  static void Reflect(pt::TypeBuilder<LoadScreenLink>& t);

  void Open();
};
