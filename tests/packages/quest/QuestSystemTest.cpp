/*
 * Runs the quest code in a headless engine and checks states, counts, rewards, offers, change
 * reports, the state dump and the reading of quest files. The fixture parses one shared JSON text,
 * gives the quests to the engine's QuestSystem and adds up coins through an ordinary message
 * subscription, so a reward shows only once it has been posted. The tests then post messages or
 * set states and read the result in the next statement, without running a frame, so they rely on
 * Post and SetState finishing their work before they return. The parser tests need no engine, and
 * the database test builds its own on a temporary assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/StateDump.h"
#include "packages/quest/QuestDatabase.h"
#include "packages/quest/QuestFile.h"
#include "packages/quest/QuestMessages.h"
#include "packages/quest/QuestSystem.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Two errands and one that waits for both, each paying through Reward/Coin.
const char* kQuests = R"({"quests": [
  {"id": "Bones", "title": "Bone hunt", "startState": "WaitingToStart",
   "conditions": [{"message": "Bone", "parameter": "Taken", "count": 3, "text": "Bones"}],
   "failOn": [{"message": "Bone", "parameter": "Lost", "text": "Lost one"}],
   "onSuccess": [{"post": "Reward", "parameter": "Coin", "value": 15}],
   "onFailure": [{"post": "Reset", "parameter": "Failed", "value": "Bones"}]},
  {"id": "Mail", "startState": "Active",
   "conditions": [{"message": "Mail", "parameter": "Read"}],
   "onSuccess": [{"post": "Reward", "parameter": "Coin", "value": 10}]},
  {"id": "All", "startState": "Active",
   "conditions": [{"questDone": "Bones"}, {"questDone": "Mail"}],
   "onSuccess": [{"post": "Reward", "parameter": "Coin", "value": 50},
                 {"setState": "Bones", "state": "Disabled"}]}
]})";

class QuestSystemTest : public ::testing::Test {
 protected:
  QuestSystemTest() {
    // Subscribed before the quests are loaded, so no reward can be posted unheard. Each quest pays
    // a different sum (15, 10 and 50), so the total tells which ones paid.
    messages.Subscribe(nullptr, "Reward", "Coin",
                       [this](const QuestMessage& m) { coins += m.FirstInt(1); });
    Load(kQuests);
  }
  void Load(const std::string& text) {
    std::string error;
    for (Quest& q : ParseQuestFile(nlohmann::json::parse(text), error))
      quests.push_back(std::make_shared<Quest>(std::move(q)));
    // ASSERT_EQ returns from the function it stands in, which must be void, so it could not stand
    // in the constructor itself. On a parse error Load ends before AddQuests, and gtest skips the
    // test body.
    ASSERT_EQ(error, "");
    system.AddQuests(quests);
  }
  void Post(const char* message, const char* parameter, int times = 1) {
    for (int i = 0; i < times; ++i) messages.Post(nullptr, message, parameter);
  }
  // The result is dereferenced unchecked, so id must name a loaded quest.
  QuestState State(const std::string& id) { return *system.GetState(id); }

  // Members are initialised in the order they are declared, so the engine must stay above the two
  // references taken from it.
  Engine engine{HeadlessConfig()};
  QuestMessages& messages = QuestMessages::Of(engine);
  QuestSystem& system = QuestSystem::Of(engine);
  std::vector<std::shared_ptr<Quest>> quests;
  int coins = 0;
};

TEST_F(QuestSystemTest, MessagesCountOnlyWhileTheQuestIsActive) {
  struct Case {
    QuestState state;
    int counted;
  };
  for (const Case& c : std::vector<Case>{{QuestState::WaitingToStart, 0},
                                         {QuestState::Active, 2},
                                         {QuestState::Successful, 0},
                                         {QuestState::Failed, 0},
                                         {QuestState::Abandoned, 0},
                                         {QuestState::Disabled, 0}}) {
    // Going back to WaitingToStart first makes each case enter its state from the same one,
    // whatever the case before left behind.
    system.SetState("Bones", QuestState::WaitingToStart);
    system.SetState("Bones", c.state);
    // The difference is compared, not the count itself, because a count from an earlier case may
    // still stand. Two posts stay below the three that Bones needs, so the Active case counts
    // without completing the quest.
    const int before = system.Find("Bones")->counts[0];
    Post("Bone", "Taken", 2);
    EXPECT_EQ(system.Find("Bones")->counts[0] - before, c.counted) << StateName(c.state);
  }
}

TEST_F(QuestSystemTest, MetConditionsCompleteAndPayOnceAndEnteringActiveStartsOver) {
  ASSERT_TRUE(system.Accept("Bones"));
  EXPECT_EQ(system.Find("Bones")->acceptances, 1);
  Post("Bone", "Taken", 2);
  EXPECT_EQ(State("Bones"), QuestState::Active);
  Post("Bone", "Taken");
  EXPECT_EQ(State("Bones"), QuestState::Successful);
  EXPECT_EQ(coins, 15);
  // A fourth bone finds the quest Successful, no longer Active, so the coins stay at 15.
  Post("Bone", "Taken");
  EXPECT_EQ(coins, 15);
  // Taken again (its maximum raised), it counts from zero.
  system.Find("Bones")->maxAcceptances = 2;
  // One acceptance is already used and the maximum was 1, so without the raise Accept would
  // refuse.
  ASSERT_TRUE(system.Accept("Bones"));
  EXPECT_EQ(system.Find("Bones")->counts[0], 0);
  EXPECT_EQ(system.Find("Bones")->acceptances, 2);
}

TEST_F(QuestSystemTest, FailOnFailsAndRunsTheFailureActions) {
  std::string failed;
  // Catches the value of the onFailure post, which is the text "Bones".
  messages.Subscribe(nullptr, "Reset", "Failed",
                     [&](const QuestMessage& m) { failed = m.FirstText("null"); });
  system.Accept("Bones");
  Post("Bone", "Taken", 2);
  Post("Bone", "Lost");
  EXPECT_EQ(State("Bones"), QuestState::Failed);
  EXPECT_EQ(failed, "Bones");
  EXPECT_EQ(coins, 0);
}

TEST_F(QuestSystemTest, StatesSetFromCodeRunNoActionsButDoneQuestsStillCompleteOthers) {
  system.SetState("Mail", QuestState::Successful);
  // An abandoned quest counts as done for a questDone condition. With Mail already Successful this
  // meets both conditions of All, which pays its 50 and then moves Bones on from Abandoned to
  // Disabled.
  system.SetState("Bones", QuestState::Abandoned);
  EXPECT_EQ(coins, 50);  // only All's own reward: the quests set from code paid nothing
  EXPECT_EQ(State("All"), QuestState::Successful);
  EXPECT_EQ(State("Bones"), QuestState::Disabled);  // All's setState action
}

TEST_F(QuestSystemTest, AQuestDoneByAMessageCompletesTheQuestWaitingForIt) {
  system.Accept("Bones");
  Post("Bone", "Taken", 3);
  // Mail starts Active, so it needs no Accept, and its condition gives no count: one message is
  // enough. It is the second of the two quests All waits for, so this single post pays both 10 and
  // 50.
  Post("Mail", "Read");
  EXPECT_EQ(State("All"), QuestState::Successful);
  EXPECT_EQ(coins, 15 + 10 + 50);
}

TEST_F(QuestSystemTest, OffersDependOnStateAndAcceptances) {
  struct Case {
    QuestState state;
    int acceptances, max;
    bool offered;
  };
  // The table's rule: a quest is offered when it is WaitingToStart, Successful or Failed and its
  // acceptances are below the maximum. Failed with 0 of 1 is offered, with 1 of 1 it is not.
  for (const Case& c : std::vector<Case>{{QuestState::WaitingToStart, 0, 1, true},
                                         {QuestState::Successful, 0, 1, true},
                                         {QuestState::Failed, 0, 1, true},
                                         {QuestState::Failed, 1, 1, false},
                                         {QuestState::Successful, 1, 10000, true},
                                         {QuestState::Active, 0, 1, false},
                                         {QuestState::Abandoned, 0, 1, false},
                                         {QuestState::Disabled, 0, 1, false}}) {
    Quest& q = *system.Find("Bones");
    // The state is set before the counters, so whatever entering it does to them is overwritten by
    // the numbers of the case.
    system.SetState("Bones", c.state);
    q.acceptances = c.acceptances;
    q.maxAcceptances = c.max;
    EXPECT_EQ(QuestSystem::IsOffered(q), c.offered) << StateName(c.state) << " " << c.acceptances;
    // Accept must agree with IsOffered. It comes last because accepting changes the quest that
    // IsOffered looks at.
    EXPECT_EQ(system.Accept("Bones"), c.offered);
  }
}

TEST_F(QuestSystemTest, ChangeListenersHearStatesAndProgress) {
  std::vector<std::string> changes;
  // A change of state carries a negative condition index, and progress carries the index of the
  // condition that counted, with the same state on both sides. One bone of three therefore gives
  // "Active>Active #0".
  system.AddChangeListener(nullptr, [&](const QuestSystem::Change& c) {
    changes.push_back(c.quest.id + " " + StateName(c.previous) + ">" + StateName(c.quest.state) +
                      (c.condition >= 0 ? " #" + std::to_string(c.condition) : ""));
  });
  system.Accept("Bones");
  Post("Bone", "Taken");
  EXPECT_EQ(changes,
            (std::vector<std::string>{"Bones WaitingToStart>Active", "Bones Active>Active #0"}));
}

TEST_F(QuestSystemTest, StateDumpListsEveryQuest) {
  system.Accept("Bones");
  Post("Bone", "Taken");
  const nlohmann::json dump = DumpState(engine)["quests"];
  EXPECT_EQ(dump["Bones"]["state"], "Active");
  EXPECT_EQ(dump["Bones"]["acceptances"], 1);
  // The JSON of Bones names no maximum, so this is the default.
  EXPECT_EQ(dump["Bones"]["maxAcceptances"], 1);
  EXPECT_EQ(dump["Bones"]["counts"], nlohmann::json::array({1}));
  EXPECT_EQ(dump["Mail"]["acceptances"], 1);  // started Active
}

TEST(QuestFileTest, MalformedAndRepeatedEntriesBecomePlaceholdersInTheirPlaces) {
  struct Case {
    const char* entry;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {R"({"title": "no id"})", "missing \"id\""},
      {R"({"id": 5})", "\"id\" must be text"},
      {R"({"id": "Q", "startState": "Sleeping"})", "unknown state \"Sleeping\""},
      {R"({"id": "Q", "maxAcceptances": -1})", "\"maxAcceptances\" is out of range"},
      {R"({"id": "Q", "conditions": {"message": "A"}})", "\"conditions\" must be a list"},
      {R"({"id": "Q", "conditions": [{"parameter": "A"}]})", "missing \"message\""},
      {R"({"id": "Q", "conditions": [{"message": "A", "count": 0}]})", "\"count\" is out of range"},
      {R"({"id": "Q", "onSuccess": [{"setState": "X"}]})", "a \"setState\" action needs"},
      {R"({"id": "Q", "onSuccess": [{"post": "Reward", "value": [1]}]})", "\"value\" must be"},
      {R"({"id": "First"})", "repeats the id \"First\""},
      {R"(7)", "an entry must be an object"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The entry is pasted in as raw text between two good ones, so it can be any JSON, even the
    // bare 7. First also gives the repeated id something to clash with.
    auto file = nlohmann::json::parse(std::string(R"({"quests": [{"id": "First"}, )") + c.entry +
                                      R"(, {"id": "Last"}]})");
    std::vector<Quest> quests = ParseQuestFile(file, error);
    // Must be an ASSERT: the lines below index all three quests.
    ASSERT_EQ(quests.size(), 3u) << c.entry;
    EXPECT_FALSE(quests[0].placeholder);
    EXPECT_TRUE(quests[1].placeholder) << c.entry;
    EXPECT_NE(quests[1].problem.find(c.problem), std::string::npos) << quests[1].problem;
    EXPECT_EQ(quests[1].position, 1);
    EXPECT_FALSE(quests[2].placeholder);
    EXPECT_EQ(quests[2].position, 2);
  }
  std::string error;
  // A list at the top, where an object with "quests" is expected, spoils the whole file: no quests
  // come back, not even placeholders, and the reason is in error.
  EXPECT_TRUE(ParseQuestFile(nlohmann::json::parse(R"([{"id": "A"}])"), error).empty());
  EXPECT_NE(error, "");
}

// A database reads its file from the assets folder, logs bad entries with their positions and
// keeps the first of a repeated id.
TEST(QuestDatabaseTest, LoadsInOrderAndNeverOffersPlaceholders) {
  namespace fs = std::filesystem;
  const fs::path assets = TempFolder();
  fs::copy_file(fs::path(HeadlessConfig().assetsPath) / "settings.json", assets / "settings.json");
  fs::create_directories(assets / "quests");
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the engine looks for it.
  std::ofstream(assets / "quests/Park.json") << R"({"quests": [
    {"id": "A", "title": "First A"}, {"id": "B", "startState": "Bogus"},
    {"id": "A", "title": "Second A"}, {"id": "C"}]})";
  EngineConfig config = HeadlessConfig();
  config.assetsPath = assets.string();
  Engine engine(config);
  LogCapture log;
  GameObject* holder = engine.CreateObject("Quests");
  // Kept inactive while the component is added, so that path is set before the database wakes and
  // loads.
  holder->SetActive(false);
  auto* db = holder->AddComponent<QuestDatabase>();
  db->path = "quests/Park";
  holder->SetActive(true);

  // Placeholders stay in the list: A, B, the second A and C make four. QuestSystem finds only the
  // usable ones, and C keeps its file position 3.
  ASSERT_EQ(db->Quests().size(), 4u);
  EXPECT_TRUE(log.Contains("entry 1 (\"B\"): unknown state \"Bogus\""));
  EXPECT_TRUE(log.Contains("entry 2 (\"A\"): repeats the id \"A\""));
  QuestSystem& system = QuestSystem::Of(engine);
  EXPECT_EQ(system.Find("A")->title, "First A");
  EXPECT_EQ(system.Find("B"), nullptr);
  EXPECT_FALSE(QuestSystem::IsOffered(*db->Quests()[1]));
  EXPECT_EQ(system.Find("C")->position, 3);

  // The scene going takes its quests away.
  engine.Destroy(holder);
  engine.Frame();
  EXPECT_EQ(system.Find("A"), nullptr);
}

// Values of quest files are kept only when their type holds them exactly.
TEST(QuestValues, NumbersThatDoNotFitAreRefused) {
  struct Case {
    const char* json;
    bool ok;
  };
  // 4294967296 is 2 to the 32nd, too large for a 32-bit integer, and 1e308 is far above the
  // largest float, about 3.4e38. A list is no single value at all.
  for (const Case& c : {Case{"5", true}, Case{"2.5", true}, Case{"\"Bones\"", true},
                        Case{"4294967296", false}, Case{"1e308", false}, Case{"[1]", false}}) {
    SCOPED_TRACE(c.json);
    Value v;
    EXPECT_EQ(ReadQuestValue(nlohmann::json::parse(c.json), v), c.ok);
  }
}

}  // namespace
}  // namespace pt::test
