#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/MailControl.h"
#include "game/world/SaveQuest.h"
#include "packages/input_device/InputDevice.h"
#include "packages/quest/QuestGiver.h"
#include "packages/quest/QuestSystem.h"
#include "packages/quest/QuestUI.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// The town's errands played through as a player would: the mail, the mayor, a swim, the
// journal, and what the next visits remember.
class TownQuestsTest : public ::testing::Test {
 protected:
  TownQuestsTest() {
    PlayerPrefsKey::ResetRunTimeFields();
    Visit();
  }
  ~TownQuestsTest() override { PlayerPrefsKey::ResetRunTimeFields(); }

  void Visit() {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Town"));
    engine.Frame();
  }
  GameObject& Dog() { return *engine.FindWithTag("Player"); }
  // Puts the dog down at (x, z), standing still.
  void Teleport(float x, float y, float z) {
    Dog().GetTransform().SetPosition(Vec3(x, y, z));
    if (auto* body = Dog().GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
  }
  // The object at `path`, active or not (the test stops when there is none).
  GameObject& At(const std::string& path) {
    for (GameObject* o : engine.AllObjects())
      if (o->Path() == path) return *o;
    ADD_FAILURE() << "no object at " << path;
    throw std::runtime_error(path);
  }
  void Press(GameObject& o) { o.GetComponent<Button>()->Press(); }
  QuestState State(const std::string& id) { return *QuestSystem::Of(engine).GetState(id); }
  QuestUI& Ui() { return *QuestUI::In(engine); }
  // Runs frames until the toast says `headline`; false after `frames` without it. Toasts
  // queue: the town starts with two quests running (the mail, the pigeons).
  bool ToastShows(const std::string& headline, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (Ui().ToastHeadline() == headline) return true;
      engine.Frame();
    }
    return false;
  }

  LogCapture log;
  Engine engine{HeadlessConfig()};
};

TEST_F(TownQuestsTest, MailMayorAndASwimPayAndTheJournalFollows) {
  const int coins = PlayerPrefsKey::GetGameCoins();
  EXPECT_TRUE(ToastShows("Mail call: check the mailbox"));

  // The mailbox: the lid opens and the letter rises; the tip shows 2 s later.
  GameObject& mailbox = At("CentreSquare/Mailbox");
  GameObject& letter = At("CentreSquare/Mailbox/Letter");
  const float letterRest = letter.GetTransform().LocalPosition().y;
  const Vec3 front = mailbox.GetTransform().TransformPoint(Vec3(0, 0, 1.2f));
  Teleport(front.x, 0.05f, front.z);
  engine.RunFrames(30);
  auto* mail = mailbox.GetComponent<MailControl>();
  EXPECT_TRUE(mail->IsPlay);
  EXPECT_TRUE(letter.ActiveSelf());
  EXPECT_GT(letter.GetTransform().LocalPosition().y, letterRest + 0.5f);
  engine.RunFrames(35);
  GameObject& panel = At("CentreSquare/Mailbox/MailCanvas/MailPanel");
  ASSERT_TRUE(panel.ActiveSelf());
  EXPECT_FALSE(letter.ActiveSelf());
  EXPECT_NE(mail->TipsText->text, "");
  Press(At("CentreSquare/Mailbox/MailCanvas/MailPanel/Paper/CloseButton"));
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(State("MailCall"), QuestState::Successful);
  EXPECT_TRUE(ToastShows("Quest complete! +10 coins"));
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + 10);

  // The mayor: a "!" while she has errands, Talk within 3 m, the dialogue offers the visits.
  GameObject& mayor = At("CentreSquare/QuestGiver");
  EXPECT_TRUE(At("CentreSquare/QuestGiver/Marker").ActiveSelf());
  GameObject& talk = At("QuestUI/TalkButton");
  EXPECT_FALSE(talk.ActiveSelf());
  const Vec3 nearMayor = mayor.GetTransform().TransformPoint(Vec3(0, 0, 2.4f));
  Teleport(nearMayor.x, 0.05f, nearMayor.z);
  engine.RunFrames(3);
  ASSERT_TRUE(talk.ActiveSelf());
  Press(talk);
  ASSERT_TRUE(Ui().DialogueOpen());
  EXPECT_FALSE(InputDevice::Active(engine).TouchControls());
  auto* giver = mayor.GetComponent<QuestGiver>();
  std::vector<std::string> offered;
  for (Quest* q : giver->Offers()) offered.push_back(q->id);
  EXPECT_EQ(offered,
            (std::vector<std::string>{"SwimPond", "RampClimb", "FairVisit", "HomeVisit",
                                      "DefuseBomb", "BoneHunt", "ShowerTime", "Sprinklers",
                                      "WildWoods", "SheepPen", "LostLamb", "BoatTrip", "MarketRun",
                                      "BumperCars", "DinnerTime", "NapTime", "FairRides"}));
  // The first row's Accept takes the first offer.
  Press(At("QuestUI/DialoguePanel/Safe/Card/Body/Content/Row/Accept"));
  EXPECT_EQ(State("SwimPond"), QuestState::Active);
  EXPECT_TRUE(ToastShows("A dip in the pond: swim in the pond"));
  Press(At("QuestUI/DialoguePanel/Safe/Card/CloseButton"));
  EXPECT_FALSE(Ui().DialogueOpen());
  EXPECT_TRUE(InputDevice::Active(engine).TouchControls());

  // A swim pays 15.
  Teleport(-64, 0.2f, 64);
  engine.RunFrames(10);
  EXPECT_EQ(State("SwimPond"), QuestState::Successful);
  EXPECT_TRUE(ToastShows("Quest complete! +15 coins"));
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + 25);

  // The journal lists what is done and what is still going.
  // With the HUD up, its journal button takes the quest screen's place.
  EXPECT_FALSE(At("QuestUI/JournalButton").ActiveSelf());
  Press(At("Spawn/UI/MainPanel/JournalButton"));
  ASSERT_TRUE(Ui().JournalOpen());
  std::vector<std::string> lines;
  for (auto* text : At("QuestUI/JournalWindow").GetComponentsInChildren<Text>())
    lines.push_back(text->text);
  auto has = [&](const std::string& s) {
    return std::find(lines.begin(), lines.end(), s) != lines.end();
  };
  EXPECT_TRUE(has("Done"));
  EXPECT_TRUE(has("A dip in the pond"));
  EXPECT_TRUE(
      has("\u2713 Mail call   \u2713 A dip in the pond   \u25CB Up the ramp   "
          "\u25CB Fun at the fair   \u25CB Home sweet home   \u25CB Treasure hunt   "
          "\u25CB Splash time   \u25CB Sprinkler dash   \u25CB Wild woods   "
          "\u25CB Shepherd dog   \u25CB The lost lamb   \u25CB All aboard!   "
          "\u25CB Market day   \u25CB Bumper cars   \u25CB Dinner time   \u25CB Nap time   "
          "\u25CB Round and round"));

  // Paused, then back: what is done stays done and is not offered again.
  engine.SendPause(true);
  Visit();
  EXPECT_EQ(State("MailCall"), QuestState::Abandoned);
  EXPECT_EQ(State("SwimPond"), QuestState::Abandoned);
  // The other three visits, the bomb, the six errands of the world items and the six of the
  // vehicles, the market, the home and the rides.
  EXPECT_EQ(At("CentreSquare/QuestGiver").GetComponent<QuestGiver>()->Offers().size(), 16u);
  EXPECT_FALSE(ToastShows("Mail call: check the mailbox", 60));
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + 25);
}

TEST_F(TownQuestsTest, EachVisitZoneCountsItsErrandOnlyOnceAccepted) {
  struct Case {
    const char* quest;
    Vec3 inside;  // where the dog stands in the zone
  };
  const std::vector<Case> cases = {{"SwimPond", {-64, 0.2f, 64}},
                                   {"RampClimb", {-40, 2.9f, -54}},
                                   {"FairVisit", {58, 0.1f, -33}},
                                   {"HomeVisit", {50, 0.1f, 55}}};
  for (const Case& c : cases) {
    Teleport(c.inside.x, c.inside.y, c.inside.z);
    engine.RunFrames(5);
    EXPECT_EQ(State(c.quest), QuestState::WaitingToStart) << c.quest;  // not accepted yet
    Teleport(0, 0.05f, 0);
    engine.RunFrames(5);
    ASSERT_TRUE(At("CentreSquare/QuestGiver").GetComponent<QuestGiver>()->AcceptQuest(c.quest));
    Teleport(c.inside.x, c.inside.y, c.inside.z);
    engine.RunFrames(5);
    EXPECT_EQ(State(c.quest), QuestState::Successful) << c.quest;
  }
}

TEST_F(TownQuestsTest, AfterTheTownExplorerTheNextVisitStartsAfresh) {
  QuestSystem& system = QuestSystem::Of(engine);
  for (const char* id :
       {"MailCall", "SwimPond", "RampClimb", "FairVisit", "HomeVisit", "BoneHunt", "ShowerTime",
        "Sprinklers", "WildWoods", "SheepPen", "LostLamb", "BoatTrip", "MarketRun", "BumperCars",
        "DinnerTime", "NapTime", "FairRides"})
    system.SetState(id, QuestState::Successful);
  EXPECT_EQ(State("TownExplorer"), QuestState::Successful);
  engine.FindObjectOfType<SaveQuest>()->SaveAction();  // leaving through a portal
  Visit();
  for (int i = 0; i < 19; ++i)
    EXPECT_EQ(PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::QuestKey("Town", i), -1), 0) << i;
  EXPECT_EQ(State("MailCall"), QuestState::Active);
  EXPECT_EQ(system.Find("SwimPond")->maxAcceptances, SaveQuest::kRepeatable);
  EXPECT_EQ(At("CentreSquare/QuestGiver").GetComponent<QuestGiver>()->Offers().size(), 17u);
  EXPECT_TRUE(ToastShows("Mail call: check the mailbox"));
}

}  // namespace
}  // namespace pt::test
