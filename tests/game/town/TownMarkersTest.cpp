#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/QuestMarkers.h"
#include "packages/nav_markers/NavigationMarker.h"
#include "packages/quest/QuestGiver.h"
#include "packages/quest/QuestSystem.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// The town's navigation markers follow the quests: an active quest's target and a giver with
// an offer are marked; done quests and a giver with nothing left are not.
class TownMarkersTest : public ::testing::Test {
 protected:
  TownMarkersTest() {
    PlayerPrefsKey::ResetRunTimeFields();
    EXPECT_TRUE(engine.Scenes().LoadSceneNow("Town"));
    engine.RunFrames(2);
    glue = engine.FindObjectOfType<QuestMarkers>();
  }
  ~TownMarkersTest() override { PlayerPrefsKey::ResetRunTimeFields(); }
  bool Live(const std::string& path) {
    NavigationMarker* m = glue ? glue->MarkerFor(path) : nullptr;
    return m && m->IsActiveAndEnabled();
  }

  Engine engine{HeadlessConfig()};
  QuestMarkers* glue = nullptr;
};

TEST_F(TownMarkersTest, ActiveQuestsAndAGiverWithOffersAreMarked) {
  ASSERT_NE(glue, nullptr);
  QuestSystem& quests = QuestSystem::Of(engine);
  ASSERT_EQ(quests.GetState("MailCall"), QuestState::Active);
  EXPECT_TRUE(Live("CentreSquare/Mailbox"));  // the first errand: an arrow to the mailbox
  EXPECT_TRUE(Live("CentreSquare/QuestGiver"));
  EXPECT_FALSE(Live("Park/Pond"));
  // The mailbox marker is placed by the dog's navigator.
  auto* mailbox = glue->MarkerFor("CentreSquare/Mailbox");
  EXPECT_TRUE(mailbox->onScreen || mailbox->atEdge);

  ASSERT_TRUE(quests.Accept("SwimPond"));
  engine.Frame();
  EXPECT_TRUE(Live("Park/Pond"));
  ASSERT_TRUE(quests.SetState("SwimPond", QuestState::Successful));
  ASSERT_TRUE(quests.SetState("MailCall", QuestState::Successful));
  engine.Frame();
  EXPECT_FALSE(Live("Park/Pond"));
  EXPECT_FALSE(Live("CentreSquare/Mailbox"));

  // With every errand taken and done the mayor has nothing to offer (and her own errand, the
  // return to her, is over too).
  auto* giver = engine.FindObjectOfType<QuestGiver>();
  ASSERT_NE(giver, nullptr);
  for (int round = 0; round < 10 && !giver->Offers().empty(); ++round) {
    for (Quest* q : giver->Offers()) {
      quests.Accept(q->id);
      engine.Frame();
      EXPECT_TRUE(Live("CentreSquare/QuestGiver")) << "offers left, or her errand is on";
      quests.SetState(q->id, QuestState::Successful);
    }
    engine.Frame();
  }
  EXPECT_TRUE(giver->Offers().empty());
  EXPECT_FALSE(Live("CentreSquare/QuestGiver"));
}

}  // namespace
}  // namespace pt::test
