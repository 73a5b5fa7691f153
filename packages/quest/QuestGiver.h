#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "packages/quest/Quest.h"

namespace pt {

// Someone in the world who hands out quests: it offers those of its list that are waiting to
// start, successful or failed while they have acceptances left. A `marker` ("!") bobs over it
// while it has an offer, and a dog within `talkDistance` gets the Talk button of the scene's
// QuestUI.
class QuestGiver : public Component {
 public:
  std::string giverName;
  std::string greeting = "Errands for a good dog";
  std::vector<std::string> quests;  // quest ids, in the order offered
  Handle<GameObject> marker;
  float talkDistance = 3.0f;  // metres, on the ground
  float bobHeight = 0.15f;    // metres up and down
  float bobPeriod = 1.2f;     // seconds

  static void Reflect(TypeBuilder<QuestGiver>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  std::vector<Quest*> Offers() const;
  std::vector<Quest*> ActiveQuests() const;

  // Opens the dialogue on the scene's QuestUI (the quester is the dog; any may talk).
  void StartDialogue(GameObject* quester);
  // Takes an offer: the quest becomes active. False when it is not offered.
  bool AcceptQuest(const std::string& id);
  // "Not now": the offer leaves the open dialogue and stays on offer.
  void DeclineQuest(const std::string& id);

 private:
  Vec3 markerHome_{0};
  Handle<GameObject> player_;
};

}  // namespace pt
