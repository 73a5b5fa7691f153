/*
 * Builds a dog store in code, buys and chooses dogs through its entries, and checks the stored
 * states, the coins and what is visible. Build writes the stored state first and switches the
 * store on last, so anything a test stores before Build is there when the store starts. After that
 * the entries, the store and the stored values are compared after each action. In the stored state
 * 0 is locked, 1 is owned and 2 is chosen. One test destroys the store while it waits for an ad,
 * to check that its subscription goes too.
 */
#include <gtest/gtest.h>

#include "game/ui/PlayerStore.h"
#include "game/ui/PlayerStoreItem.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace menu_test {
namespace {

using pt::GameObject;

// The dog store with seven entries "Item0"-"Item6" under one list, dog 0 chosen.
class PlayerStoreTest : public MenuWorld {
 protected:
  // `ready` counts only together with `withAds`. The ads are set up first and given 60 frames, so
  // their state has settled before the store exists.
  void Build(Ready ready = Ready::None, bool withAds = false) {
    if (withAds) {
      Ads(ready);
      Frames(60);
    }
    Prefs().SetInt("StateDog_0", 2);
    Prefs().SetInt("CurrentDog", 0);
    GameObject* holder = Obj("DogStore");
    // The holder stays inactive until its fields are filled, so the store and its entries do not
    // start with null pointers. Each entry is switched on inside the loop, but becomes active in
    // the scene only with the holder.
    holder->SetActive(false);
    store = holder->AddComponent<PlayerStore>();
    for (int i = 0; i < 7; ++i) store->dogs.emplace_back(Obj("Dog" + std::to_string(i), holder));
    store->coinText = Obj("CoinText", holder)->AddComponent<pt::Text>();
    store->VideoPanel = Obj("VideoPanel", holder);
    store->NoEnoughCoinPanel = Obj("NoEnoughCoinPanel", holder);
    store->VideoPanel->SetActive(false);
    store->NoEnoughCoinPanel->SetActive(false);
    store->addCoinButton = Obj("CoinButton", holder);
    GameObject* list = Obj("List", holder);
    const int prices[] = {0, 100, 300, 600, 900, 1200, 1500};
    for (int i = 0; i < 7; ++i) {
      GameObject* entry = Obj("Item" + std::to_string(i), list);
      entry->SetActive(false);
      auto* item = entry->AddComponent<PlayerStoreItem>();
      item->dogId = i;
      item->dogCoins = prices[i];
      item->SelectBtn = Obj("SelectBtn", entry);
      item->UnlockBtn = Obj("UnlockBtn", entry);
      item->SelectSprite = Obj("Chosen", entry);
      item->lockSprite = Obj("Lock", entry);
      item->priceText = Obj("Price", entry)->AddComponent<pt::Text>();
      items.push_back(item);
      entry->SetActive(true);
    }
    holder->SetActive(true);
    Frames(1);
  }
  // Select, unlock, chosen, lock.
  std::string Look(int i) {
    // Gives one digit for each object, so a whole entry compares as one string: "0101" is a locked
    // dog (unlock button and lock), "1000" an owned one (select button only), "0010" the chosen
    // one (mark only).
    PlayerStoreItem* item = items[static_cast<size_t>(i)];
    std::string s;
    for (auto* o : {&item->SelectBtn, &item->UnlockBtn, &item->SelectSprite, &item->lockSprite})
      s += Shown(*o) ? '1' : '0';
    return s;
  }

  PlayerStore* store = nullptr;
  std::vector<PlayerStoreItem*> items;
};

TEST_F(PlayerStoreTest, EntriesShowTheStoredStatesAndTheChosenModel) {
  Prefs().SetInt("StateDog_3", 1);
  Prefs().SetInt("StateDog_4", 7);  // a state this build does not know
  Build();
  EXPECT_EQ(PlayerStore::main.Get(), store);
  // A new world starts with 200 coins; the sums in the other tests rest on this balance.
  EXPECT_EQ(store->coinText->text, "200");
  EXPECT_EQ(Look(0), "0010");
  EXPECT_EQ(Look(1), "0101");
  EXPECT_EQ(Look(3), "1000");
  EXPECT_EQ(Look(4), "1111");  // left as built, the price refreshed
  EXPECT_EQ(items[4]->priceText->text, "900");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Shown(store->dogs[i]), i == 0);
  EXPECT_FALSE(Shown(store->addCoinButton));  // no ads manager, nothing ready
  EXPECT_EQ(PlayerStoreItem().dogCoins, 500);
}

TEST_F(PlayerStoreTest, BuyingNeedsTheWholePrice) {
  struct Case {
    Ready ready;
    bool ads;
    const char* panel;
  } cases[] = {{Ready::None, false, "NoEnoughCoinPanel"},
               {Ready::Video, true, "VideoPanel"},
               {Ready::Primary, true, "VideoPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // Each case needs a world of its own, so the fixture is torn down and set up by hand. `items`
    // still points at entries of the old world and must be emptied, or items[2] would be a
    // destroyed one.
    TearDown();
    SetUp();
    items.clear();
    Build(c.ready, c.ads);
    PlayerPrefsKey::AddGameCoins(99);  // 299 for a dog of 300
    items[2]->UnlockPlayer();
    // A refused purchase changes neither the state nor the coins; it only opens a panel, and which
    // one depends on whether an ad can be shown.
    EXPECT_EQ(DogState(2), 0);
    EXPECT_EQ(Coins(), 299);
    EXPECT_TRUE(
        Shown(c.panel == std::string("VideoPanel") ? store->VideoPanel : store->NoEnoughCoinPanel));
    // Now the balance is exactly 300. The price check must accept equality, and the purchase
    // leaves 0 coins.
    PlayerPrefsKey::AddGameCoins(1);
    items[2]->UnlockPlayer();
    EXPECT_EQ(DogState(2), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(store->coinText->text, "0");
    EXPECT_EQ(Look(2), "1000");
  }
}

TEST_F(PlayerStoreTest, ChoosingDogTwoOverDogZeroAndChoosingItAgain) {
  Build();
  Prefs().SetInt("StateDog_2", 1);
  // -1 is no dog id, so reading 2 later proves that the delegate was called.
  int told = -1;
  int sub = PlayerPrefsKey::onPlayerChangeDelegate.Subscribe(*store, [&](int id) { told = id; });
  items[2]->SelectPlayer();
  EXPECT_EQ(Look(0), "1000");  // owned again
  EXPECT_EQ(Look(2), "0010");
  // The former dog drops from 2 to 1 as the new one rises to 2, so only one dog is stored as
  // chosen.
  EXPECT_EQ(DogState(0), 1);
  EXPECT_EQ(DogState(2), 2);
  EXPECT_EQ(Prefs().GetInt("CurrentDog", 0), 2);
  EXPECT_EQ(told, 2);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Shown(store->dogs[i]), i == 2);
  // The chosen dog chosen again stays chosen, and looks it.
  items[2]->SelectPlayer();
  // Here the former and the new dog are the same. If the drop to 1 were written last, the dog
  // would end as merely owned.
  EXPECT_EQ(DogState(2), 2);
  EXPECT_EQ(Look(2), "0010");
  // The callback holds a reference to the local `told`, so it must be gone before the test
  // returns.
  PlayerPrefsKey::onPlayerChangeDelegate.Unsubscribe(sub);
  // A stored dog without a model leaves the shown one.
  store->SelectDogs(12);
  // There are models only for 0 to 6, so 12 must neither index past the list nor hide dog 2.
  EXPECT_TRUE(Shown(store->dogs[2]));
}

TEST_F(PlayerStoreTest, AStoreGoneWhileWaitingForAnAdIsNoLongerSubscribed) {
  Build(Ready::Primary, true);
  store->ShowVideo();
  MobileAdsManager* ads = MobileAdsManager::Instance.Get();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->RewardAdClosed.Count(), 1u);
  // The ads manager outlives the store. A handler left in its event would later call into a
  // destroyed object, so the count has to fall back to 0.
  engine->Destroy(&store->GetGameObject());
  Frames(1);
  EXPECT_EQ(ads->RewardAdClosed.Count(), 0u);
  EXPECT_EQ(PlayerStore::main.Get(), nullptr);
}

}  // namespace
}  // namespace menu_test
