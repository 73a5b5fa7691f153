/*
 * Tests how quest states are kept between visits to a scene. Each state is stored as a small
 * number under a key made from the scene name and the quest's position in the list, and loading
 * the scene turns the numbers back into states. Most tests fill the store first, load a scene with
 * Visit(), then compare the quest system or the stored numbers. A finished last quest is the
 * special case: it clears the scene's numbers and starts the list again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/store/PrefsStore.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/SaveQuest.h"
#include "packages/quest/QuestMessages.h"
#include "packages/quest/QuestSystem.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Scenes "Meadow" and "Harbour" hold the same four quests (Mail, Pond, a broken entry,
// Explorer); "NoQuests" holds none.
class SaveQuestTest : public ::testing::Test {
 protected:
  // PlayerPrefsKey is reached through static calls and not through this fixture's engine, so the
  // reset keeps run-time values of one test out of the next.
  SaveQuestTest() {
    PlayerPrefsKey::ResetRunTimeFields();
    QuestMessages::Of(engine).Subscribe(nullptr, "Reward", "Coin",
                                        [this](const QuestMessage& m) { paid += m.FirstInt(1); });
  }
  // Static because it runs in the initializer of engine, while the fixture is still being built.
  static EngineConfig Config() {
    EngineConfig c = HeadlessConfig();
    c.assetsPath = PAWTOWN_SOURCE_DIR "/tests/game/world/assets";
    return c;
  }
  // The frame after loading lets the new scene's components run before a test looks at the quests.
  // ASSERT_TRUE needs a function that returns void.
  void Visit(const std::string& scene) {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow(scene));
    engine.Frame();
  }
  SaveQuest& Saver() { return *engine.FindObjectOfType<SaveQuest>(); }
  QuestState State(const std::string& id) { return *QuestSystem::Of(engine).GetState(id); }
  // The index in the list is the quest's position, and a negative value leaves its key unset.
  // Saved() uses the same form and gives -1 for a missing key, so both lists can be compared
  // directly.
  void Store(const std::string& scene, std::vector<int> values) {
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] >= 0)
        store().SetInt(PlayerPrefsKey::QuestKey(scene, static_cast<int>(i)), values[i]);
  }
  std::vector<int> Saved(const std::string& scene) {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) {
      const std::string key = PlayerPrefsKey::QuestKey(scene, i);
      out.push_back(store().HasKey(key) ? store().GetInt(key) : -1);
    }
    return out;
  }
  PrefsStore& store() { return PlayerPrefsKey::Store(); }

  // Members are built in this order and destroyed in reverse, so log exists before the engine and
  // outlives it.
  LogCapture log;
  Engine engine{Config()};
  int paid = 0;
};

TEST_F(SaveQuestTest, EachStateSavesItsValue) {
  struct Case {
    QuestState state;
    int saved;
  };
  // Several states share a number, so a load can't tell them apart: a failed quest looks like one
  // never started, and a disabled one like an abandoned one.
  for (const Case& c : std::vector<Case>{{QuestState::WaitingToStart, 0},
                                         {QuestState::Active, 1},
                                         {QuestState::Successful, 2},
                                         {QuestState::Failed, 0},
                                         {QuestState::Abandoned, 3},
                                         {QuestState::Disabled, 3}})
    EXPECT_EQ(SaveQuest::SavedValue(c.state), c.saved) << StateName(c.state);
}

TEST_F(SaveQuestTest, SavesEveryPositionOnPauseFocusLossAndQuit) {
  Visit("Meadow");
  QuestSystem::Of(engine).SetState("Mail", QuestState::Successful);
  QuestSystem::Of(engine).SetState("Pond", QuestState::Failed);
  engine.SendPause(true);
  // The broken entry keeps its place and saves 0; Explorer is still active.
  EXPECT_EQ(Saved("Meadow"), (std::vector<int>{2, 0, 0, 1}));

  QuestSystem::Of(engine).SetState("Pond", QuestState::Active);
  engine.SendFocus(false);
  EXPECT_EQ(Saved("Meadow")[1], 1);
  // Disabled would save as 3, so the 1 still stored after focus returns proves that nothing was
  // written.
  QuestSystem::Of(engine).SetState("Pond", QuestState::Disabled);
  engine.SendFocus(true);  // gaining focus saves nothing
  EXPECT_EQ(Saved("Meadow")[1], 1);
  engine.SendQuit();  // a desktop quit without a pause first still saves
  EXPECT_EQ(Saved("Meadow")[1], 3);
}

TEST_F(SaveQuestTest, FinishedQuestsComeBackAbandonedAndOthersStartAsTheirDataSays) {
  // Mail finished, Pond was active and Explorer failed on the last visit.
  Store("Meadow", {2, 1, 0, 0});
  // The numbers have to be in the store before the load, because that is when they are read.
  Visit("Meadow");
  EXPECT_EQ(State("Mail"), QuestState::Abandoned);
  EXPECT_EQ(State("Pond"), QuestState::WaitingToStart);  // an active quest is not resumed
  EXPECT_EQ(State("Explorer"), QuestState::Active);      // a failed one starts over
  EXPECT_EQ(paid, 0);                                    // a restore never pays
  EXPECT_EQ(QuestSystem::Of(engine).Find("Mail")->maxAcceptances, 1);
}

TEST_F(SaveQuestTest, AFinishedLastQuestResetsTheWholeSceneAndMakesTheListRepeatable) {
  // Both 2 and 3 count as finished for the last quest. The second round has to store its values
  // again, since the first left only zeros.
  for (int last : {2, 3}) {
    Store("Meadow", {2, 3, 2, last});
    Visit("Meadow");
    EXPECT_EQ(Saved("Meadow"), (std::vector<int>{0, 0, 0, 0})) << last;
    EXPECT_EQ(State("Mail"), QuestState::Active);  // nothing forced to abandoned
    EXPECT_EQ(State("Pond"), QuestState::WaitingToStart);
    EXPECT_EQ(QuestSystem::Of(engine).Find("Mail")->maxAcceptances, SaveQuest::kRepeatable);
    EXPECT_EQ(QuestSystem::Of(engine).Find("Pond")->maxAcceptances, SaveQuest::kRepeatable);
    // The last quest keeps its own limit; the earlier ones become repeatable.
    EXPECT_EQ(QuestSystem::Of(engine).Find("Explorer")->maxAcceptances, 1);
  }
}

TEST_F(SaveQuestTest, TwoScenesKeepTheirOwnStates) {
  // Harbour has nothing stored, so its quests start from their data although Meadow's Mail and
  // Pond are finished. The -1 leaves one Meadow key unset, which would reveal a save under the
  // wrong scene.
  Store("Meadow", {2, 2, -1, 1});
  Visit("Harbour");
  EXPECT_EQ(State("Mail"), QuestState::Active);
  EXPECT_EQ(State("Pond"), QuestState::WaitingToStart);
  QuestSystem::Of(engine).SetState("Pond", QuestState::Successful);
  Saver().SaveAction();
  EXPECT_EQ(Saved("Harbour"), (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(Saved("Meadow"), (std::vector<int>{2, 2, -1, 1}));
  // Meadow's last quest is stored as 1, not finished, so the scene isn't reset and its two
  // finished quests come back abandoned.
  Visit("Meadow");
  EXPECT_EQ(State("Mail"), QuestState::Abandoned);
  EXPECT_EQ(State("Pond"), QuestState::Abandoned);
}

TEST_F(SaveQuestTest, ASceneWithoutQuestsSavesAndRestoresNothing) {
  // In an empty list the position of the last quest works out as 0 - 1 = -1. A finished value
  // planted under that key would trigger the reset if the load looked there, and the 2 would not
  // survive.
  store().SetInt(PlayerPrefsKey::QuestKey("NoQuests", -1), 2);
  Visit("NoQuests");
  Saver().SaveAction();
  engine.SendPause(true);
  // Looks through the whole store, so a quest key saved under any scene or position would be
  // found, apart from the planted one.
  for (const auto& e : store().Entries())
    EXPECT_TRUE(e.key.find("index_") == std::string::npos || e.key == "NoQuestsindex_-1") << e.key;
  EXPECT_EQ(store().GetInt("NoQuestsindex_-1"), 2);
}

}  // namespace
}  // namespace pt::test
