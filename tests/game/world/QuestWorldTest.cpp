/*
 * Tests how world events become rewards, from two sides. A QuestSend zone reacts to something
 * entering it by sending its quest message and by paying coins and experience, while a
 * QuestInventory listens for posted Reward and Reset messages and acts on the HUD, the coin store
 * or the quest system. The tests call the trigger methods or post messages directly, then read the
 * results from the recording HUD, the message counter, PlayerPrefsKey and the quest states.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "game/world/CoinBurst.h"
#include "game/world/QuestInventory.h"
#include "game/world/QuestSend.h"
#include "game/world/SceneWildAnimalAction.h"
#include "packages/quest/QuestFile.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "packages/quest/QuestSystem.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

using AnimalState = SceneWildAnimalAction::State;

class QuestWorldTest : public DogWorld {
 protected:
  // Counts the messages that reach the quest bus, not the calls made on the zone, so a zone
  // without a sender leaves the counter alone.
  QuestWorldTest() {
    QuestMessages::Of(engine).Subscribe(nullptr, "Drive", "Fox",
                                        [this](const QuestMessage&) { ++sent; });
  }
  RecordingHud* Hud() { return engine.CreateObject("HUD")->AddComponent<RecordingHud>(); }
  Player* BareDog() {
    GameObject* dog = engine.CreateObject("Dog");
    dog->SetTag("Player");
    return dog->AddComponent<Player>();
  }
  // A zone on the "Water" layer mask, with a sender unless told otherwise.
  QuestSend* Zone(bool withSender = true) {
    GameObject* zone = engine.CreateObject("Zone");
    zone->GetTransform().SetPosition(Vec3(4, 0, 2));
    if (withSender)
      zone->AddComponent<QuestMessageSender>()->messages = {{"Drive", "Fox", Value()}};
    auto* send = zone->AddComponent<QuestSend>();
    // The zone holds a mask that may cover several layers, while Enterer() gives its object a
    // single layer index. The two come from different LayerMask calls and are not interchangeable.
    send->tiggerLayer = LayerMask::GetMask("Water");
    // The two rewards differ so that they can't be mixed up: value is paid in coins, score in
    // experience.
    send->value = 7;
    send->score = 20;
    return send;
  }
  BoxCollider* Enterer(const std::string& layer) {
    GameObject* g = engine.CreateObject("Enterer");
    g->SetLayer(LayerMask::NameToLayer(layer));
    return g->AddComponent<BoxCollider>();
  }
  int Bursts() { return static_cast<int>(engine.FindObjectsOfType<CoinBurst>().size()); }
  int sent = 0;
};

TEST_F(QuestWorldTest, ZonePaysOnlyWhileTheNamedAnimalEvades) {
  struct Case {
    const char* name;
    bool named;
    AnimalState animalState;
    const char* layer;
    bool withSender;
    int sent, coins, bursts;
  };
  // Sending and paying are decided separately, which the last two rows show. With no animal named
  // the message goes out but nothing is paid; with no sender the 7 coins and the burst still come
  // but no message does. An animal that is named but not evading, or a layer outside the mask,
  // stops both.
  const std::vector<Case> cases = {
      {"evading, counted layer", true, AnimalState::Evade, "Water", true, 1, 7, 1},
      {"idle animal", true, AnimalState::Nono, "Water", true, 0, 0, 0},
      {"layer not in the mask", true, AnimalState::Evade, "Default", true, 0, 0, 0},
      {"no animal named", false, AnimalState::Nono, "Water", true, 1, 0, 0},
      {"no sender", true, AnimalState::Evade, "Water", false, 0, 7, 1},
  };
  for (const Case& c : cases) {
    // A new HUD for each case starts the coin count afresh, so the expected coins are per case and
    // not running totals.
    RecordingHud* hud = Hud();
    sent = 0;
    QuestSend* zone = Zone(c.withSender);
    if (c.named) {
      auto* animal = engine.CreateObject("Fox")->AddComponent<SceneWildAnimalAction>();
      animal->m_state = c.animalState;
      zone->wildAniaml = animal;
    }
    zone->OnTriggerEnter(*Enterer(c.layer));
    EXPECT_EQ(sent, c.sent) << c.name;
    EXPECT_EQ(hud->coins, c.coins) << c.name;
    EXPECT_EQ(Bursts(), c.bursts) << c.name;
    // The flag follows the message, not the payment: in the row without a sender the zone pays and
    // the flag still stays false.
    EXPECT_EQ(zone->isSended, c.sent == 1) << c.name;
    // Bursts() counts over the whole engine, so bursts left from one case would be added to the
    // next. Old zones and animals may stay, because each case calls its own zone directly.
    for (auto* b : engine.FindObjectsOfType<CoinBurst>()) engine.Destroy(&b->GetGameObject());
    engine.Destroy(&hud->GetGameObject());
    engine.Frame();
  }
}

TEST_F(QuestWorldTest, ZoneSendsOnceButWithoutASenderPaysEveryTime) {
  RecordingHud* hud = Hud();
  Player* player = BareDog();
  engine.Frame();
  // Experience is compared with this starting value, so the test doesn't depend on what the player
  // begins with.
  const float exp = player->CurrentExp;
  auto* animal = engine.CreateObject("Fox")->AddComponent<SceneWildAnimalAction>();
  animal->m_state = AnimalState::Evade;
  QuestSend* once = Zone();
  once->wildAniaml = animal;
  BoxCollider* fox = Enterer("Water");
  once->OnTriggerEnter(*fox);
  // The first entry set isSended, so this one neither sends nor pays: the totals stay at one
  // message, 7 coins and 20 experience.
  once->OnTriggerEnter(*fox);
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(hud->coins, 7);
  EXPECT_FLOAT_EQ(player->CurrentExp - exp, 20);
  QuestSend* again = Zone(false);
  again->wildAniaml = animal;
  again->OnTriggerEnter(*fox);
  again->OnTriggerEnter(*fox);
  // 7 coins from the first zone plus 2 x 7 from this one. Without a sender isSended is never set,
  // so nothing stops the second payment.
  EXPECT_EQ(hud->coins, 21);
  // The burst stands 0.3 above the zone and is gone after its 2 s.
  ASSERT_GE(Bursts(), 1);
  EXPECT_EQ(engine.FindObjectOfType<CoinBurst>()->GetTransform().Position(), Vec3(4, 0.3f, 2));
  // At 30 frames a second 2 s are 60 frames; the two extra ones carry the run past the end of the
  // burst.
  engine.RunFrames(62);
  EXPECT_EQ(Bursts(), 0);
}

TEST_F(QuestWorldTest, WithoutHudOrPlayerCoinsGoToTheStoreAndNoExperienceIsGiven) {
  // The store may already hold coins, so only the difference of 7 is checked.
  const int before = PlayerPrefsKey::GetGameCoins();
  const float exp = PlayerPrefsKey::PlayerCurrentExp();
  auto* animal = engine.CreateObject("Fox")->AddComponent<SceneWildAnimalAction>();
  animal->m_state = AnimalState::Evade;
  QuestSend* zone = Zone();
  zone->wildAniaml = animal;
  zone->OnTriggerEnter(*Enterer("Water"));
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), before + 7);
  EXPECT_EQ(PlayerPrefsKey::PlayerCurrentExp(), exp);
}

TEST_F(QuestWorldTest, AZoneWhoseAnimalIsGoneDoesNothing) {
  RecordingHud* hud = Hud();
  auto* animal = engine.CreateObject("Fox")->AddComponent<SceneWildAnimalAction>();
  animal->m_state = AnimalState::Evade;
  QuestSend* zone = Zone();
  zone->wildAniaml = animal;
  // The zone still refers to the animal after this. A destroyed animal must not count as "no
  // animal named", because in that case the zone would send its message.
  engine.Destroy(&animal->GetGameObject());
  zone->OnTriggerEnter(*Enterer("Water"));
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(hud->coins, 0);
  EXPECT_FALSE(zone->isSended);
}

TEST_F(QuestWorldTest, LeavingTheZoneHidesTheVegetableButton) {
  RecordingHud* hud = Hud();
  // Shown beforehand, so that the false at the end proves the exit hid it.
  hud->vegButtonShown = true;
  QuestSend* zone = Zone();
  zone->OnTriggerExit(*Enterer("Water"));  // not the dog
  EXPECT_EQ(hud->vegButtonCalls, 0);
  zone->OnTriggerExit(*BareDog()->GetGameObject().AddComponent<BoxCollider>());
  EXPECT_EQ(hud->vegButtonCalls, 1);
  EXPECT_FALSE(hud->vegButtonShown);
}

class QuestInventoryTest : public DogWorld {
 protected:
  // The quest starts with a limit of 5, so that a change to 1 can be seen. The fixture and the
  // quest system share ownership of the quests through the shared pointers.
  QuestInventoryTest() {
    std::string error;
    for (Quest& q : ParseQuestFile(nlohmann::json::parse(R"({"quests": [
          {"id": "Bomb", "maxAcceptances": 5,
           "conditions": [{"message": "Bomb", "parameter": "Defused"}]}]})"),
                                   error))
      quests.push_back(std::make_shared<Quest>(std::move(q)));
    QuestSystem::Of(engine).AddQuests(quests);
  }
  QuestInventory* Inventory(bool withHud) {
    GameObject* ui = engine.CreateObject("UI");
    // HUD and inventory sit on the same object, so destroying that object removes both.
    if (withHud) hud = ui->AddComponent<RecordingHud>();
    return ui->AddComponent<QuestInventory>();
  }
  void Post(const char* message, const char* parameter, std::vector<Value> values) {
    QuestMessages::Of(engine).Post(nullptr, message, parameter, values);
  }
  std::vector<std::shared_ptr<Quest>> quests;
  RecordingHud* hud = nullptr;
};

TEST_F(QuestInventoryTest, CoinRewardsReachTheHudOrTheStore) {
  struct Case {
    std::vector<Value> values;
    int coins;
  };
  Inventory(true);
  // Without a first value, or with one that is a text and not a number, the reward falls back to
  // one coin.
  for (const Case& c : std::vector<Case>{{{Value(10)}, 10}, {{}, 1}, {{Value("ten")}, 1}}) {
    hud->coins = 0;
    Post("Reward", "Coin", c.values);
    EXPECT_EQ(hud->coins, c.coins) << c.values.size();
  }
  // This takes the first inventory away together with the HUD. If it were left listening, the 15
  // coins posted below could be paid twice. Resetting PlayerHud::main then leaves no HUD to pay
  // into, which sends the coins to the store.
  engine.Destroy(&hud->GetGameObject());
  PlayerHud::main.Reset();
  engine.Frame();
  Inventory(false);
  const int before = PlayerPrefsKey::GetGameCoins();
  Post("Reward", "Coin", {Value(15)});
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), before + 15);
}

TEST_F(QuestInventoryTest, MaxTimeLimitsTheNamedQuestToOneAcceptance) {
  Inventory(true);
  Quest& bomb = *QuestSystem::Of(engine).Find("Bomb");
  Post("Reset", "MaxTime", {Value(3)});  // not a text: the id "null", which no quest has
  EXPECT_EQ(bomb.maxAcceptances, 5);
  Post("Reset", "MaxTime", {Value("Bomb")});
  EXPECT_EQ(bomb.maxAcceptances, 1);
}

TEST_F(QuestInventoryTest, AFailedQuestIsActiveAgainASecondLater) {
  QuestInventory* inventory = Inventory(true);
  QuestSystem& system = QuestSystem::Of(engine);
  system.SetState("Bomb", QuestState::Failed);
  Post("Reset", "Failed", {Value(7)});  // no such quest: nothing to restart
  Post("Reset", "Failed", {Value("Bomb")});
  // One second is 30 frames: after 29 the quest is still failed, after 31 it has restarted.
  engine.RunFrames(29);
  EXPECT_EQ(*system.GetState("Bomb"), QuestState::Failed);
  engine.RunFrames(2);
  EXPECT_EQ(*system.GetState("Bomb"), QuestState::Active);

  // Disabled, it listens to nothing.
  inventory->SetEnabled(false);
  system.SetState("Bomb", QuestState::Failed);
  hud->coins = 0;
  Post("Reset", "Failed", {Value("Bomb")});
  Post("Reward", "Coin", {Value(4)});
  // 40 frames outlast the one-second delay, so a restart that had been scheduled would show up
  // here.
  engine.RunFrames(40);
  EXPECT_EQ(*system.GetState("Bomb"), QuestState::Failed);
  EXPECT_EQ(hud->coins, 0);
}

}  // namespace
}  // namespace pt::test
