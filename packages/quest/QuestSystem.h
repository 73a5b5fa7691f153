#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "packages/quest/Quest.h"

namespace pt {

class QuestMessages;
class QuestGiver;
class QuestUI;

// Every quest of the loaded scenes, by id, with its live state. Quest databases add their
// quests when their scene is created and take them away when it goes, so states last for one
// run of a scene.
//
// - Entering Active zeroes a quest's counts and counts one acceptance.
// - Message conditions count only while their quest is Active.
// - Conditions are checked when a quest is accepted and after every count or state change:
//   a met `failOn` entry fails an Active quest, all conditions met complete it, and that
//   outcome's actions run. A quest without conditions is completed only from code.
// - A state set from code (SetState) runs no actions, so a restore never pays; quests that
//   its change completes still run theirs.
class QuestSystem : public Service {
 public:
  // A state change (`condition` -1, `previous` the old state), or a count that went up
  // (`condition` its index in `conditions`, `previous` the current state).
  struct Change {
    const Quest& quest;
    QuestState previous;
    int condition = -1;
  };
  using ChangeListener = std::function<void(const Change&)>;

  explicit QuestSystem(Engine& engine);
  ~QuestSystem() override;
  static QuestSystem& Of(Engine& engine) { return engine.GetService<QuestSystem>(); }

  // Takes the quests of a database; placeholders are kept in the list but never indexed, and
  // an id another database already holds keeps the first holder.
  void AddQuests(const std::vector<std::shared_ptr<Quest>>& quests);
  void RemoveQuests(const std::vector<std::shared_ptr<Quest>>& quests);

  Quest* Find(const std::string& id) const;
  std::optional<QuestState> GetState(const std::string& id) const;
  // Sets the state with no quester; false for an unknown id.
  bool SetState(const std::string& id, QuestState state);
  // A giver's offer taken: the quest becomes Active (counting the acceptance) and is checked
  // at once. False when it is not on offer.
  bool Accept(const std::string& id);
  // WaitingToStart, Successful or Failed, with acceptances left.
  static bool IsOffered(const Quest& quest);

  // Told after every change of state and every count. `owner` (may be null) ends the
  // listening when it is destroyed.
  int AddChangeListener(const Object* owner, ChangeListener listener);
  void RemoveChangeListener(int id);

  // Every known quest, in the order they were added.
  std::vector<Quest*> Quests() const;

  // The quest windows and givers register here when they wake, so the code that asks for them
  // every frame (givers and journals for the window, the quest markers for the givers) need not
  // search the scene. Both answer with the live ones on active objects, in the order they woke.
  void AddWindow(QuestUI* window);
  QuestUI* Window() const;
  void AddGiver(QuestGiver* giver);
  std::vector<QuestGiver*> Givers() const;

 private:
  struct Listener {
    int id;
    std::shared_ptr<LifeToken> life;
    ChangeListener fn;
  };
  void SetTo(Quest& quest, QuestState state);
  void Tell(const Change& change);
  void CheckAll();
  bool Met(const Quest& quest, const QuestCondition& c, int count) const;
  void RunActions(const std::vector<QuestAction>& actions);
  void Resubscribe();
  void OnMessage(std::string_view message, std::string_view parameter);

  Engine& engine_;
  std::vector<std::shared_ptr<Quest>> quests_;
  std::vector<Listener> listeners_;
  std::vector<Handle<QuestUI>> windows_;
  std::vector<Handle<QuestGiver>> givers_;
  std::vector<int> subscriptions_;
  int nextListener_ = 1;
  bool checking_ = false;
  bool recheck_ = false;
};

}  // namespace pt
