/*
 * Checks the player's saved progress and settings as PlayerPrefsKey's static functions read and
 * write them. The fixture holds the engine's own PrefsStore beside those functions, so a test can
 * plant a raw value and call an accessor, or call the accessor and look at the raw key. Static
 * run-time fields outlive a test, so they are reset before and after each one. Later tests cover
 * the change notifications and the purchases and selections that write several keys together.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/store/PrefsService.h"
#include "game/state/PlayerPrefsKey.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::test::HeadlessConfig;

class PlayerPrefsKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefsKey::ResetRunTimeFields(); }
  void TearDown() override { PlayerPrefsKey::ResetRunTimeFields(); }
  pt::Engine engine{HeadlessConfig()};
  // Declared after the engine because members are initialised in that order and the store comes
  // from it.
  pt::PrefsStore& store = engine.GetService<pt::PrefsService>().Store();
};

TEST_F(PlayerPrefsKeyTest, EmptyStoreReadsTheFirstLaunchValues) {
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), 200);
  EXPECT_EQ(PlayerPrefsKey::PlayerLevel(), 1);
  EXPECT_EQ(PlayerPrefsKey::PlayerCurrentExp(), 1.0f);
  EXPECT_EQ(PlayerPrefsKey::MaxExp(), 80.0f);
  EXPECT_EQ(PlayerPrefsKey::MaxHealth(), 100);
  EXPECT_EQ(PlayerPrefsKey::MusicValue(), 1.0f);
  EXPECT_EQ(PlayerPrefsKey::SoundValue(), 1.0f);
  // Reading writes nothing.
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(PlayerPrefsKey::_sceneToLoad, "GameScene");
  EXPECT_TRUE(PlayerPrefsKey::isFirstShowRewardAds);
}

TEST_F(PlayerPrefsKeyTest, AccessorsWriteTheirKeysUnchanged) {
  PlayerPrefsKey::MusicValue(0.25f);
  PlayerPrefsKey::SoundValue(1.5f);  // no clamping
  PlayerPrefsKey::PlayerLevel(7);
  PlayerPrefsKey::PlayerCurrentExp(33.5f);
  EXPECT_EQ(store.GetFloat("MusicValue"), 0.25f);
  EXPECT_EQ(store.GetFloat("SoundValue"), 1.5f);
  EXPECT_EQ(store.GetInt("PlayerLevel"), 7);
  EXPECT_EQ(store.GetFloat("PlayerCurrentExp"), 33.5f);
  EXPECT_EQ(PlayerPrefsKey::MaxExp(), 1200.0f);
  // In the cases tested here health is 100 + 15 x (level - 1), so level 7 gives 190.
  EXPECT_EQ(PlayerPrefsKey::MaxHealth(), 190);
}

TEST_F(PlayerPrefsKeyTest, AddGameCoinsKeepsTheBalanceWithinZeroAndTheLargestInt) {
  struct Case {
    int start;
    int add;
    int stored;
  };
  const std::vector<Case> cases = {
      {200, -500, 0},  // overspending stores 0
      {200, 0, 200},   // rewrites the balance unchanged
      {200, 35, 235},
      {200, -200, 0},
      {INT_MAX - 5, 100, INT_MAX},  // a big reward caps instead of wrapping negative
      {INT_MAX, INT_MAX, INT_MAX},
      {0, INT_MIN, 0},  // the most negative spend cannot wrap positive
  };
  for (const Case& c : cases) {
    // Each case plants its own balance, so the cases do not depend on one another.
    store.SetInt("GameCoins", c.start);
    PlayerPrefsKey::AddGameCoins(c.add);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store.GetInt("GameCoins", -1), c.stored) << c.start << " + " << c.add;
    EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), c.stored);
  }
  // The first write on an empty store starts from the 200 coins a new player has.
  store.DeleteAll();
  // Adding nothing still writes the key, which fixes the default balance in the store.
  PlayerPrefsKey::AddGameCoins(0);
  EXPECT_TRUE(store.HasKey("GameCoins"));
  EXPECT_EQ(store.GetInt("GameCoins"), 200);
}

TEST_F(PlayerPrefsKeyTest, AddGameCoinsReadsTheStoreEachTime) {
  PlayerPrefsKey::AddGameCoins(10);
  store.SetInt("GameCoins", 1000);  // changed behind its back, e.g. by another screen
  PlayerPrefsKey::AddGameCoins(-1);
  // A balance remembered from the first call would give 210 - 1 = 209 here.
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), 999);
}

TEST_F(PlayerPrefsKeyTest, PlayerChangeStoresTheDogThenTellsSubscribersInOrder) {
  // With nobody subscribed the dog is stored all the same.
  PlayerPrefsKey::PlayerChange(3);
  EXPECT_EQ(store.GetInt("CurrentDog", -1), 3);

  std::vector<std::pair<char, int>> told;
  PlayerPrefsKey::onPlayerChangeDelegate.Subscribe([&](int i) {
    // The store already holds the new dog when subscribers hear of it.
    EXPECT_EQ(store.GetInt("CurrentDog", -1), i);
    told.push_back({'a', i});
  });
  // Subscribe returns the number that Unsubscribe takes later to remove just this callback.
  int second = PlayerPrefsKey::onPlayerChangeDelegate.Subscribe([&](int i) {
    told.push_back({'b', i});
  });
  PlayerPrefsKey::PlayerChange(5);
  EXPECT_EQ(told, (std::vector<std::pair<char, int>>{{'a', 5}, {'b', 5}}));

  PlayerPrefsKey::onPlayerChangeDelegate.Unsubscribe(second);
  told.clear();
  PlayerPrefsKey::PlayerChange(1);
  EXPECT_EQ(told, (std::vector<std::pair<char, int>>{{'a', 1}}));
}

TEST_F(PlayerPrefsKeyTest, ADestroyedSubscriberIsNotCalled) {
  struct Skin : pt::Component {};
  pt::GameObject* skin = engine.CreateObject("Skin");
  int calls = 0;
  // Passing a component as the owner ties the callback to its life, so nobody has to unsubscribe
  // by hand.
  PlayerPrefsKey::onPlayerChangeDelegate.Subscribe(*skin->AddComponent<Skin>(),
                                                   [&](int) { ++calls; });
  PlayerPrefsKey::PlayerChange(2);
  EXPECT_EQ(calls, 1);
  engine.Destroy(skin);
  engine.Frame();
  PlayerPrefsKey::PlayerChange(4);
  EXPECT_EQ(calls, 1);
  // The dead subscription is gone from the list as well, not merely skipped.
  EXPECT_FALSE(PlayerPrefsKey::onPlayerChangeDelegate.HasSubscribers());
}

TEST_F(PlayerPrefsKeyTest, LevelTableLookupsClampAnEditedLevelWithoutRewritingIt) {
  struct Case {
    int level;
    float maxExp;
    int maxHealth;
  };
  // The table has 50 levels: 0 and -7 read as level 1, while 51 and INT_MAX read as level 50.
  const std::vector<Case> cases = {
      {1, 80, 100}, {2, 160, 115}, {10, 2000, 235},  {49, 11800, 820},      {50, 12200, 835},
      {0, 80, 100}, {-7, 80, 100}, {51, 12200, 835}, {INT_MAX, 12200, 835},
  };
  for (const Case& c : cases) {
    store.SetInt("PlayerLevel", c.level);
    EXPECT_EQ(PlayerPrefsKey::MaxExp(), c.maxExp) << c.level;
    EXPECT_EQ(PlayerPrefsKey::MaxHealth(), c.maxHealth) << c.level;
    // The clamp applies to the lookup alone; the edited level stays in the store as it was.
    EXPECT_EQ(store.GetInt("PlayerLevel"), c.level);
  }
  EXPECT_EQ(PlayerPrefsKey::PlayerLevelExp.size(), 50u);
  // Takes the level as an argument: the store still holds INT_MAX from the last case, which would
  // have given 12200.
  EXPECT_EQ(PlayerPrefsKey::LevelExp(17), 3750);
}

TEST_F(PlayerPrefsKeyTest, KeyNamesFollowTheirPatterns) {
  // These strings name entries in saved data, so changing a pattern would leave values stored
  // under the old names unread.
  EXPECT_EQ(PlayerPrefsKey::StateDogKey(0), "StateDog_0");
  EXPECT_EQ(PlayerPrefsKey::OutDoorLockKey(12), "OutDoorLock12");
  // Quest keys are per scene: the same index in two scenes is two keys.
  EXPECT_EQ(PlayerPrefsKey::QuestKey("Town", 3), "Townindex_3");
  EXPECT_NE(PlayerPrefsKey::QuestKey("Town", 3), PlayerPrefsKey::QuestKey("Scene6", 3));
}

TEST_F(PlayerPrefsKeyTest, PointerCountsAsOverTheUiForHalfASecondAfterThePopUpCloses) {
  // Moves the clock well away from the start, so that only the close time set below can open the
  // half-second window.
  engine.RunFrames(60);  // 2 s
  EXPECT_FALSE(PlayerPrefsKey::IsMouseOveCanvas());
  PlayerPrefsKey::MoreCloseTime = engine.GetTime().TimeF();
  EXPECT_TRUE(PlayerPrefsKey::IsMouseOveCanvas());
  engine.RunFrames(14);  // 0.467 s
  EXPECT_TRUE(PlayerPrefsKey::IsMouseOveCanvas());
  // The window excludes its end: 15 frames of 1/30 s make exactly 0.5 s, and the guard is already
  // off.
  engine.RunFrames(1);  // 0.5 s
  EXPECT_FALSE(PlayerPrefsKey::IsMouseOveCanvas());
}

}  // namespace

namespace {

// Stands outside the fixture above because UIFixture brings its own engine, so it resets the
// static fields itself.
TEST(PlayerPrefsKeyPointerTest, APointerOverAWidgetCountsAsOverTheUi) {
  PlayerPrefsKey::ResetRunTimeFields();
  pt::test::UIFixture ui;
  ui.AddBox("Panel", nullptr, pt::Vec2(0), pt::Vec2(200, 100));
  ui.engine.RunFrames(30);  // well past the pop-up guard
  ui.MouseTo(ui.Centre());
  EXPECT_TRUE(PlayerPrefsKey::IsMouseOveCanvas());
  // The panel is 200 wide, so a point 400 to the side is well clear of it.
  ui.MouseTo(ui.Centre(pt::Vec2(400, 0)));
  EXPECT_FALSE(PlayerPrefsKey::IsMouseOveCanvas());
  PlayerPrefsKey::ResetRunTimeFields();
}

// A purchase spends the coins and unlocks in one commit, and only when the balance covers it; a
// selection moves the "selected" state from the old dog to the new one in one commit.
TEST_F(PlayerPrefsKeyTest, PurchasesAndSelectionsAreOneCommitEach) {
  // A second connection to the same data sees only what has been committed, which is how the test
  // looks in from outside.
  pt::PrefsStore other(engine.App().PersistentDataPath());
  std::vector<std::string> seen;  // what another connection saw while the subscriber ran
  int told = -1;
  PlayerPrefsKey::onPlayerChangeDelegate.Subscribe([&](int index) {
    told = index;
    seen.push_back(std::to_string(other.GetInt("StateDog_0", 0)) +
                   std::to_string(other.GetInt("StateDog_1", 0)) +
                   std::to_string(other.GetInt("CurrentDog", 0)));
  });
  struct Case {
    int price;
    bool bought;
    int coinsAfter;
  };
  // The cases share one balance of 200: a price of 300 is too high, -5 is refused rather than paid
  // out, and 150 leaves 50.
  for (const Case& c : {Case{300, false, 200}, Case{-5, false, 200}, Case{150, true, 50}}) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(PlayerPrefsKey::BuyDog(1, c.price), c.bought);
    EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), c.coinsAfter);
    EXPECT_EQ(store.GetInt("StateDog_1", 0), c.bought ? 1 : 0);
  }
  // A price equal to the balance is covered, so this spends the last 50 coins.
  EXPECT_TRUE(PlayerPrefsKey::BuyArea(2, 50));
  EXPECT_EQ(store.GetInt("OutDoorLock2", 0), 1);
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), 0);
  EXPECT_FALSE(PlayerPrefsKey::BuyArea(3, 1));
  // A refused purchase leaves no key behind, not even one holding 0.
  EXPECT_FALSE(store.HasKey("OutDoorLock3"));

  // Makes dog 0 the selected one, so that SelectDog has a dog to set back to merely owned.
  store.SetInt("StateDog_0", 2);
  PlayerPrefsKey::SelectDog(1);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(store.GetInt("StateDog_0", 0), 1);
  EXPECT_EQ(store.GetInt("StateDog_1", 0), 2);
  EXPECT_EQ(store.GetInt("CurrentDog", 0), 1);
  // Inside the group nothing of it shows elsewhere: dog 0 selected, dog 1 owned.
  ASSERT_EQ(seen.size(), 1u);
  // The digits are dog 0's state, dog 1's state and the current dog. Subscribers run before the
  // commit, so the other connection still reads 2, 1 and 0, while afterwards the store holds 1, 2
  // and 1.
  EXPECT_EQ(seen[0], "210");
}

}  // namespace
