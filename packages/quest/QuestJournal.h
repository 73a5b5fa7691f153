#pragma once
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "packages/quest/QuestSystem.h"

namespace pt {

// The dog's quest journal: shows the journal window of the scene's QuestUI and tells the
// player about every quest as it changes, in toasts: a new quest (with the "Audio/QuestNew"
// sound), progress ("Bones 2/5"), success with its coins (with "Audio/QuestDone") and
// failure. The quests a scene starts with are announced `startDelay` seconds in, once the
// screen is up and saved states are restored.
class QuestJournal : public Component {
 public:
  float startDelay = 1.0f;

  static void Reflect(TypeBuilder<QuestJournal>& t);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Opens the journal window (a second call closes it).
  void ShowWindow();

  // Toast texts: "Mail call: check the mailbox", "Quest complete! +10 coins".
  static std::string NewQuestHeadline(const Quest& quest);
  static std::string CompleteHeadline(const Quest& quest);

 private:
  void OnChange(const QuestSystem::Change& change);
  void Announce(const Quest& quest);

  int listener_ = 0;
  double startTime_ = 0;
  bool started_ = false;
  std::set<std::string> announced_;
};

}  // namespace pt
