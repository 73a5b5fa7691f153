/*
 * Exercises the quest components on a headless engine: sending listed messages, sending on a
 * player's entry, saving and restoring text, and finding the current window and givers. The
 * fixture listens on the message bus and writes what arrives into `heard`, so the sender and
 * trigger tests compare whole delivery logs. Lifecycle callbacks such as OnTriggerEnter and
 * OnApplicationPause are called directly, without physics or a real pause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/store/PrefsService.h"
#include "packages/quest/QuestGiver.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "packages/quest/QuestSaver.h"
#include "packages/quest/QuestSystem.h"
#include "packages/quest/QuestTrigger.h"
#include "packages/quest/QuestUI.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class QuestComponentsTest : public ::testing::Test {
 protected:
  // Subscribes to both pairs that Sender() lists, splitting each at its slash. A log line ends
  // with the first value as text, then as a number, with "-" and 0 as fallbacks. So Value(4) is
  // logged as "Mail/Read -4", where the dash is the missing text and not a minus sign, and an
  // empty Value gives "Visit/Pond -0".
  QuestComponentsTest() {
    for (const char* pair : {"Visit/Pond", "Mail/Read"}) {
      const std::string p = pair;
      const auto slash = p.find('/');
      QuestMessages::Of(engine).Subscribe(
          nullptr, p.substr(0, slash), p.substr(slash + 1), [this](const QuestMessage& m) {
            heard.push_back(std::string(m.message) + "/" + std::string(m.parameter) + " " +
                            m.FirstText("-") + std::to_string(m.FirstInt(0)));
          });
    }
  }
  QuestMessageSender* Sender(GameObject& o) {
    auto* sender = o.AddComponent<QuestMessageSender>();
    sender->messages = {{"Visit", "Pond", Value()}, {"Mail", "Read", Value(4)}};
    return sender;
  }
  Engine engine{HeadlessConfig()};
  std::vector<std::string> heard;
};

TEST_F(QuestComponentsTest, SenderPostsItsEntriesAndNothingOutsideTheList) {
  QuestMessageSender* sender = Sender(*engine.CreateObject("Mailbox"));
  LogCapture log;
  // The list has entries 0 and 1, so 2 and -1 fall just outside either end; each must log once and
  // post nothing.
  for (int i : {1, 0, 2, -1}) sender->Send(i);
  EXPECT_EQ(heard, (std::vector<std::string>{"Mail/Read -4", "Visit/Pond -0"}));
  EXPECT_EQ(log.Count("no message"), 2);
}

TEST_F(QuestComponentsTest, SenderEntriesReadFromSceneData) {
  Json entry = {{"message", "Reward"}, {"parameter", "Coin"}, {"value", 10}};
  QuestMessageEntry e;
  std::string error;
  struct NoContext : LoadContext {
    void ResolveObject(const Json&, std::function<void(GameObject*)>) override {}
    const std::string& File() const override { return name; }
    const std::string& ObjectName() const override { return name; }
    std::string name = "test";
  } ctx;
  ASSERT_TRUE(FieldTraits<QuestMessageEntry>::Read(entry, e, ctx, error));
  EXPECT_EQ(e.message, "Reward");
  EXPECT_EQ(e.value.AsInt(), 10);
  // The message name is required: an entry with a parameter alone is refused.
  EXPECT_FALSE(FieldTraits<QuestMessageEntry>::Read(Json{{"parameter", "Coin"}}, e, ctx, error));
}

TEST_F(QuestComponentsTest, TriggerSendsEntryZeroOnEveryPlayerEntry) {
  GameObject* zone = engine.CreateObject("SwimZone");
  Sender(*zone);
  auto* trigger = zone->AddComponent<QuestTrigger>();
  GameObject* dog = engine.CreateObject("Dog");
  dog->SetTag("Player");
  GameObject* ball = engine.CreateObject("Ball");
  auto* dogBox = dog->AddComponent<BoxCollider>();
  auto* ballBox = ball->AddComponent<BoxCollider>();
  // The untagged ball comes first and must leave no line in the log. The dog then enters twice
  // with no exit between, and both entries must send.
  trigger->OnTriggerEnter(*ballBox);
  trigger->OnTriggerEnter(*dogBox);
  trigger->OnTriggerEnter(*dogBox);
  EXPECT_EQ(heard, (std::vector<std::string>{"Visit/Pond -0", "Visit/Pond -0"}));
}

// Keeps whatever text it is given.
class NoteSaver : public QuestSaver {
 public:
  static void Reflect(TypeBuilder<NoteSaver>& t) { t.Base<QuestSaver>(); }
  // What is saved and what is restored are kept apart, so a test can tell that `applied` came
  // through ApplyData.
  std::string note, applied;
  std::string RecordData() override { return note; }
  void ApplyData(const std::string& data) override { applied = data; }
};

TEST_F(QuestComponentsTest, SaverRecordsOnPauseAndAppliesAtTheNextStart) {
  PrefsStore& store = engine.GetService<PrefsService>().Store();
  auto* saver = engine.CreateObject("Journal")->AddComponent<NoteSaver>();
  // The first saver starts while the store is still without its key, so the later checks see just
  // what the callbacks write.
  engine.Frame();
  const std::string key = saver->StoreKey();
  EXPECT_NE(key.find("Journal"), std::string::npos);
  saver->OnApplicationPause(true);  // nothing to record: nothing written
  EXPECT_FALSE(store.HasKey(key));
  saver->note = "3 bones";
  saver->OnApplicationFocus(true);  // gaining focus records nothing
  EXPECT_FALSE(store.HasKey(key));
  saver->OnApplicationQuit();
  EXPECT_EQ(store.GetString(key), "3 bones");
  saver->note = "";
  saver->OnApplicationPause(true);
  EXPECT_EQ(store.GetString(key), "3 bones");  // an empty record leaves the old one

  // A second object of the same name plays the next run. The stored text reaches it because the
  // key depends on the object's name and not on the instance; the frame lets it start and apply
  // the text.
  auto* next = engine.CreateObject("Journal")->AddComponent<NoteSaver>();
  engine.Frame();
  EXPECT_EQ(next->applied, "3 bones");
}

}  // namespace
// Givers and journals ask for the window every frame: the first window awake on an active
// object, none while all are off or gone.
TEST_F(QuestComponentsTest, WindowIsTheFirstAwakeOnAnActiveObject) {
  EXPECT_EQ(QuestUI::In(engine), nullptr);
  GameObject* first = engine.CreateObject("First");
  auto* a = first->AddComponent<QuestUI>();
  GameObject* second = engine.CreateObject("Second");
  second->SetActive(false);
  auto* b = second->AddComponent<QuestUI>();
  EXPECT_EQ(QuestUI::In(engine), a);
  first->SetActive(false);
  EXPECT_EQ(QuestUI::In(engine), nullptr);  // the second has not woken yet
  second->SetActive(true);
  EXPECT_EQ(QuestUI::In(engine), b);
  // The first window wins again although it was switched on last, so the latest activation does
  // not decide the order.
  first->SetActive(true);
  EXPECT_EQ(QuestUI::In(engine), a);
  engine.Destroy(first);
  engine.Frame();
  EXPECT_EQ(QuestUI::In(engine), b);
}

// The quest markers ask for the givers: those awake on active objects, in the order they woke.
TEST_F(QuestComponentsTest, GiversAreThoseAwakeOnActiveObjects) {
  QuestSystem& quests = QuestSystem::Of(engine);
  std::vector<GameObject*> objects;
  std::vector<QuestGiver*> givers;
  for (const char* name : {"Mayor", "Baker", "Farmer"}) {
    objects.push_back(engine.CreateObject(name));
    givers.push_back(objects.back()->AddComponent<QuestGiver>());
  }
  EXPECT_EQ(quests.Givers(), givers);
  objects[1]->SetActive(false);
  // Switching off and destroying both take a giver off the list. After the frame the pointer in
  // givers[2] is stale, so the checks below use the first two entries alone.
  engine.Destroy(objects[2]);
  engine.Frame();
  EXPECT_EQ(quests.Givers(), std::vector<QuestGiver*>{givers[0]});
  // Back on, the baker is listed again at once, with no frame needed.
  objects[1]->SetActive(true);
  EXPECT_EQ(quests.Givers(), (std::vector<QuestGiver*>{givers[0], givers[1]}));
}

}  // namespace pt::test
