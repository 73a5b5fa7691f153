// The bot's legs in the town: each walks from the spawn point (facing east along the main
// street, the square's mailbox and Mayor Mabel behind to the west) to what it plays.
#include "tests/app/BotLegs.h"

namespace pt::test::bot {
namespace {

const char* const kRide = "Spawn/UI/MainPanel/DriveCarButton";

// A town visit's coins and experience changed by exactly this much since the step before.
void Paid(const Dump& now, const Dump& before, int coins, float exp) {
  EXPECT_EQ(now.Coins(), before.Coins() + coins);
  EXPECT_FLOAT_EQ(now.Exp(), before.Exp() + exp);
}

}  // namespace

Leg FirstDay() {
  Step menu = ToTheMenu(200);
  menu.name = "boot and the loading screen lead to the menu, as on a first launch";
  auto shared = menu.check;
  menu.check = [shared](const Dump& now, const Dump& before, bool fill) {
    shared(now, before, fill);
    // The first dog is given and chosen, level 1.
    EXPECT_EQ(now.Pref("StateDog_0", 0), 2);
    EXPECT_EQ(now.Pref("CurrentDog", 0), 0);
    EXPECT_EQ(now.Pref("PlayerLevel", 1), 1);
  };
  return {"FirstDay",
          nullptr,
          {menu,
           PlayTheTown(),
           {"read the mail: the mail call is done and pays",
            [](Script& s, int start) {
              // The mailbox is a few steps behind, to the left: turn round, walk up to it, wait
              // for the letter to open, close it.
              s.Stick(start, 1, 0);
              s.Stick(start + 65, 0, 0.5);
              s.Stick(start + 105, 0, 0);
              s.Click(start + 185, "CentreSquare/Mailbox/MailCanvas/MailPanel/Paper/CloseButton");
              return start + 200;
            },
            [](const Dump& now, const Dump& before, bool) {
              EXPECT_EQ(now.Quest("MailCall"), "Successful");
              EXPECT_EQ(now.Coins(), before.Coins() + 10);
              EXPECT_EQ(now.Scene(), "Town");
            }},
           {"Mayor Mabel's errands: Talk, Accept starts the swim in the pond",
            [](Script& s, int start) {
              // From the mailbox, across the square to her podium; within three metres "Talk".
              s.Stick(start, 1, 0);
              s.Stick(start + 63, 0, 0.5);
              s.Stick(start + 116, 0, 0);
              s.Click(start + 128, "QuestUI/TalkButton");
              s.Click(start + 140, "QuestUI/DialoguePanel/Safe/Card/Body/Content/Row/Accept");
              s.Click(start + 150, "QuestUI/DialoguePanel/Safe/Card/CloseButton");
              return start + 160;
            },
            [](const Dump& now, const Dump&, bool) {
              // Her dialogue's rows share one path: a click by path takes the first, the swim.
              EXPECT_EQ(now.Quest("SwimPond"), "Active");
              int active = 0;
              for (const char* errand : {"RampClimb", "FairVisit", "HomeVisit", "BoatTrip"})
                active += now.Quest(errand) == "Active";
              EXPECT_EQ(active, 0);
              EXPECT_FALSE(now.Active("QuestUI/DialoguePanel"));  // closed: the stick is the dog's
            }},
           {"the stick runs the dog to the pond: a swim finishes the errand and pays",
            [](Script& s, int start) {
              // A few steps north, clear of the podium, then north-west across the park and in
              // over the boat's side.
              s.Stick(start, 0, 1);
              s.Stick(start + 10, -1, 0);
              s.Stick(start + 25, 0, 1);
              s.Stick(start + 258, 0, 0);
              return start + 275;
            },
            [](const Dump& now, const Dump& before, bool) {
              EXPECT_EQ(now.Quest("SwimPond"), "Successful");
              EXPECT_EQ(now.Coins(), before.Coins() + 15);
              const Json* dog = now.Dog();
              ASSERT_TRUE(dog && before.Dog());
              EXPECT_GT(Dump::Distance(*dog, *before.Dog()), 60.0f);
              EXPECT_EQ(now.Field("Spawn/Animal", "PlayerMoveController", "isSwim"), true);
              EXPECT_TRUE(now.Active(kRide));  // the boat is in reach
            }},
           {"the boat: Ride, and the stick takes it across the pond with the dog aboard",
            [](Script& s, int start) {
              s.Press(start, 4);
              s.Stick(start + 35, 0.3f, 1);
              s.Stick(start + 85, 0, 0);
              return start + 88;
            },
            [](const Dump& now, const Dump& before, bool) {
              EXPECT_EQ(now.Field("Park/Boat", "ScenDriveCarAction", "isDrive"), true);
              const Json* boat = now.Object("Park/Boat");
              const Json* dog = now.Dog();
              ASSERT_TRUE(boat && dog && before.Object("Park/Boat"));
              EXPECT_EQ((*dog)["path"], "Park/Boat/Animal");  // on its seat
              EXPECT_LT(Dump::Distance(*dog, *boat), 1.5f);
              EXPECT_GT(Dump::Distance(*boat, *before.Object("Park/Boat")), 4.0f);
            }},
           {"leaving the boat: the dog swims off",
            [](Script& s, int start) {
              s.Press(start, 4);
              return start + 40;
            },
            [](const Dump& now, const Dump&, bool) {
              EXPECT_EQ(now.Field("Park/Boat", "ScenDriveCarAction", "isDrive"), false);
              const Json* dog = now.Dog();
              ASSERT_NE(dog, nullptr);
              EXPECT_EQ((*dog)["path"], "Spawn/Animal");
              EXPECT_EQ(now.Field("Spawn/Animal", "PlayerMoveController", "isSwim"), true);
              // The dog swims beside the boat, which stays afloat (about 0.1 m under the
              // water line, as before the ride).
              const Json* boat = now.Object("Park/Boat");
              ASSERT_NE(boat, nullptr);
              EXPECT_GT((*boat)["position"][1].get<float>(), -0.3f);
            }},
           BackToTheMenu([](const Dump& now) {
             // The mail call and the swim saved as done; the chosen dog stays.
             EXPECT_EQ(now.Pref("Townindex_0", -1), 2);
             EXPECT_EQ(now.Pref("Townindex_1", -1), 2);
             EXPECT_EQ(now.Coins(), 225);
             EXPECT_EQ(now.Pref("StateDog_0", 0), 2);
             EXPECT_EQ(now.Pref("CurrentDog", 0), 0);
           }),
           Quit()}};
}

Leg MarketAndCars() {
  return {"MarketAndCars",
          SavedGame({{"GameCoins", 225},
                     {"StateDog_0", 2},
                     {"CurrentDog", 0},
                     {"OutDoorLock0", 1},
                     {"Townindex_0", 2},
                     {"Townindex_1", 2}}),
          {ToTheMenu(225),
           PlayTheTown(),
           {"the market's sled: walk up to it, Ride harnesses it",
            [](Script& s, int start) {
              // East along the main street to the market, a quarter turn right, up to the sled.
              s.Stick(start, 0, 1);
              s.Stick(start + 186, 1, 0);
              s.Stick(start + 231, 0, 0.5);
              s.Stick(start + 268, 0, 0);
              s.Click(start + 273, "Spawn/UI/MainPanel/MountButton");
              return start + 290;
            },
            [](const Dump& now, const Dump& before, bool) {
              const std::string sled = "MainStreet/Market/Sled";
              EXPECT_EQ(now.Field(sled, "SledControl", "isEquip"), true);
              EXPECT_EQ(now.Field(sled, "SledControl", "player"), "Spawn/Animal");
              EXPECT_TRUE(now.Active(sled + "/Rope"));
              EXPECT_TRUE(now.Active("Spawn/Animal/SledReins"));
              Paid(now, before, 0, 0);
            }},
           {"a vegetable for the sled: tap the carrot basket, Buy",
            [](Script& s, int start) {
              // The basket's tap (a tap on a world object has no button path to click).
              s.At(start + 7, {{"call",
                                {{"component", "VegetableItem"},
                                 {"method", "OnMouseUpAsButton"},
                                 {"path", "MainStreet/Market/CarrotBasket"}}}});
              s.Click(start + 12, "Spawn/UI/MainPanel/BuyVegButton");
              return start + 20;
            },
            [](const Dump& now, const Dump& before, bool) {
              Paid(now, before, -3, 5);
              EXPECT_TRUE(now.Active("MainStreet/Market/Sled/VegTrans/Carrot"));
              EXPECT_FALSE(now.Active("Spawn/UI/MainPanel/BuyVegButton"));
            }},
           {"ram a parked car: it breaks and pays",
            [](Script& s, int start) {
              // Turn left to the north-east and run into the orange car's side.
              s.Stick(start + 1, -1, 0);
              s.Stick(start + 69, 0, 1);
              s.Stick(start + 136, 0, 0);
              return start + 140;
            },
            [](const Dump& now, const Dump& before, bool) {
              EXPECT_EQ(now.Field("MainStreet/Cars/ParkedCar2", "CarBreakable", "broken"), true);
              EXPECT_EQ(now.Field("MainStreet/Cars/ParkedCar0", "CarBreakable", "broken"), false);
              Paid(now, before, 5, 50);
            }},
           BackToTheMenu([](const Dump& now) { EXPECT_EQ(now.Coins(), 227); }),
           Quit()}};
}

}  // namespace pt::test::bot
