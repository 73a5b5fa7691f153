// The bot's leg in the woods: a bite fight with the badger dozing on the trail, then the boars
// deeper in, which bite back until the dog falls, and the revival.
#include "tests/app/BotLegs.h"

namespace pt::test::bot {
namespace {

Json Vital(const Dump& d, const char* field) {
  return d.Field("Spawn/Animal", "Player", field);
}

Json Badger(const Dump& d, const char* field) {
  return d.Field("Woods/Animals/Badger", "SceneWildAnimalAction", field);
}

}  // namespace

Leg Woods() {
  return {
      "Woods",
      SavedGame({{"GameCoins", 100}, {"StateDog_0", 2}, {"CurrentDog", 0}, {"OutDoorLock0", 1}}),
      {ToTheMenu(100),
       PlayTheTown(),
       {"south, then west along the woods' trail to the dozing badger",
        [](Script& s, int start) {
          s.Stick(start, 1, 0);
          s.Stick(start + 45, 0, 1);
          s.Stick(start + 166, 1, 0);
          s.Stick(start + 211, 0, 1);
          s.Stick(start + 317, 0, 0);
          return start + 327;
        },
        [](const Dump& now, const Dump&, bool) {
          const Json* dog = now.Dog();
          const Json* badger = now.Object("Woods/Animals/Badger");
          ASSERT_TRUE(dog && badger);
          EXPECT_LT(Dump::Distance(*dog, *badger), 1.6f);  // its head before the mouth
          EXPECT_EQ(Badger(now, "Death"), false);
          EXPECT_EQ(Badger(now, "life"), 30.0);
        }},
       {"bites: the badger faints in coins",
        [](Script& s, int start) {
          for (int bite = 0; bite < 4; ++bite) s.Press(start + 1 + 20 * bite, 2);
          return start + 100;
        },
        [](const Dump& now, const Dump& before, bool) {
          EXPECT_EQ(Badger(now, "Death"), true);
          EXPECT_EQ(Badger(now, "life"), 0.0);
          EXPECT_FALSE(now.Active("Woods/Animals/Badger"));
          EXPECT_EQ(now.Coins(), before.Coins() + 3);
          EXPECT_FLOAT_EQ(now.Exp(), before.Exp() + 20);
        }},
       {"south-west through the woods to the boars: they bite until the dog falls",
        [](Script& s, int start) {
          s.Stick(start, -1, 0);
          s.Stick(start + 22, 0, 1);
          s.Stick(start + 265, 0, 0);
          return start + 690;
        },
        [](const Dump& now, const Dump&, bool adsFill) {
          EXPECT_EQ(Vital(now, "death"), true);
          EXPECT_LE(Vital(now, "CurrentHealth").get<int>(), 0);
          // The revival on offer: for a video when one is ready, else for coins.
          EXPECT_EQ(now.Active("Spawn/UI/RevivePanel"), adsFill);
          EXPECT_EQ(now.Active("Spawn/UI/ReviveCoinPanel"), !adsFill);
        }},
       {"revived: for coins, or for a video watched to its end",
        [](Script& s, int start) {
          // Only one of the two offers is on screen; a click on the other finds nothing. The
          // video pays after six seconds, and "Close" then ends it (closing it sooner would
          // forfeit the revival). Each time the dog may be up it runs off, away from the boars.
          s.Click(start, "Spawn/UI/ReviveCoinPanel/Card/Revive");
          s.Click(start, "Spawn/UI/RevivePanel/Card/Revive");
          s.Stick(start + 2, 0, 1);
          s.Stick(start + 32, 0, 0);
          s.Click(start + 200, "AdNetworks/FullScreen/Close");
          s.Stick(start + 202, 0, 1);
          s.Stick(start + 232, 0, 0);
          return start + 240;
        },
        [](const Dump& now, const Dump& before, bool adsFill) {
          EXPECT_EQ(Vital(now, "death"), false);
          // Half the bar back on what the fatal bite left.
          EXPECT_EQ(Vital(now, "CurrentHealth").get<int>(),
                    Vital(before, "CurrentHealth").get<int>() + 50);
          EXPECT_FALSE(now.Active("Spawn/UI/RevivePanel"));
          EXPECT_FALSE(now.Active("Spawn/UI/ReviveCoinPanel"));
          EXPECT_EQ(now.Coins(), before.Coins() - (adsFill ? 0 : 60));
          const Json& video = now.json["adNetworks"]["video"];
          EXPECT_EQ(video.value("rewardsGranted", 0), adsFill ? 1 : 0);
        }},
       BackToTheMenu([](const Dump&) {}),
       Quit()}};
}

}  // namespace pt::test::bot
