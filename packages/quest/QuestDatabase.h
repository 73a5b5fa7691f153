#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "packages/quest/Quest.h"

namespace pt {

// A scene's quests: reads `assets/<path>.json` when the scene is created and hands the quests
// to the QuestSystem until the scene goes. The list keeps the file's order; a position never
// changes meaning, so savers may key on it. Problems are logged with the entry's position;
// a missing or broken file gives an empty list.
class QuestDatabase : public Component {
 public:
  std::string path;  // "quests/Town"

  static void Reflect(TypeBuilder<QuestDatabase>& t);

  void Awake() override;
  void OnDestroy() override;

  // Loads (again) from `path`; done by Awake.
  void Load();
  // In file order, placeholders included.
  const std::vector<std::shared_ptr<Quest>>& Quests() const { return quests_; }

 private:
  void Release();
  std::vector<std::shared_ptr<Quest>> quests_;
};

}  // namespace pt
