// The bot's legs through the menus: the dog store, the scene selection and the farm, the
// puzzle. Every way between these screens may pass an advert, which the bot closes.
#include "tests/app/BotLegs.h"

namespace pt::test::bot {
namespace {

// Ends in a slash so that an item's name can follow; it is made a std::string first because two C
// strings cannot be joined with +.
const char* const kStore = "Canvas/DogStore/Panel/Card/List/";

// Clicks `path`, then gets past the advert on the way (Skip, Close); the step ends once the
// next screen is up.
int ClickPastAnAdvert(Script& s, int start, const std::string& path) {
  // CloseAdverts taps from start + 95 to start + 205, so ending at start + 260 leaves 55 frames
  // for the next screen to come up after the last tap.
  s.Click(start, path);
  CloseAdverts(s, start);
  return start + 260;
}

// In fill, the way showed an advert; in empty none ever shows.
void AdvertOnTheWay(const Dump& now, const Dump& before, bool adsFill) {
  // The counts run over the whole game so far, so a filled advert must raise the total since the
  // last step, while an empty run must still stand at 0.
  if (adsFill)
    EXPECT_GT(now.AdvertsShown(), before.AdvertsShown());
  else
    EXPECT_EQ(now.AdvertsShown(), 0);
}

// A missing object, component or field gives "", so a label that is gone fails the comparison with
// its expected text instead of throwing.
std::string Text(const Dump& d, const std::string& path) {
  Json text = d.Field(path, "Text", "text");
  return text.is_string() ? text.get<std::string>() : "";
}

// The part of the picture a tile shows, told by its material's offset. It is null when the tile or
// its material is missing, and two nulls compare equal, so a caller must first check that one is
// real.
Json Offset(const Dump& d, const std::string& tile) {
  Json material = d.Field("PuzzleBoard/" + tile, "MeshRenderer", "sharedMaterial");
  return material.is_object() ? material["offset"] : Json();
}

// A mouse press on `from`, moved to `to` over ten frames, released (screen pixels from the
// bottom left).
void Drag(Script& s, int start, float fromX, float fromY, float toX, float toY) {
  s.At(start, {{"mouse", {fromX, fromY}}, {"button", 0}, {"down", true}});
  // Ten equal moves: from x 449.4 to 830.6 the pointer goes 38.12 pixels a frame, and i = 10 lands
  // exactly on the target. The release waits three frames more, at the same spot.
  for (int i = 1; i <= 10; ++i)
    s.At(start + i, {{"mouse", {fromX + (toX - fromX) * i / 10, fromY + (toY - fromY) * i / 10}}});
  s.At(start + 13, {{"mouse", {toX, toY}}, {"button", 0}, {"down", false}});
}

}  // namespace

// Dog 0 starts as the chosen one (state 2) and Shadow, dog 1, has no entry yet. The 300 coins pay
// for two things at 100 each: Shadow, then the farm.
Leg StoreAndFarm() {
  return {
      "StoreAndFarm",
      SavedGame({{"GameCoins", 300}, {"StateDog_0", 2}, {"CurrentDog", 0}, {"OutDoorLock0", 1}}),
      {ToTheMenu(300),
       {"the dog store: Shadow bought with coins",
        [](Script& s, int start) {
          s.Click(start, "Canvas/BottomBar/DogsButton");
          // The item lies inside the panel that the first click opens, hence the ten frames
          // between them.
          s.Click(start + 10, std::string(kStore) + "Item1/UnlockBtn");
          return start + 20;
        },
        [](const Dump& now, const Dump& before, bool) {
          EXPECT_TRUE(now.Active("Canvas/DogStore/Panel"));
          EXPECT_EQ(now.Coins(), before.Coins() - 100);
          EXPECT_EQ(now.Pref("StateDog_1", 0), 1);  // owned
          EXPECT_EQ(now.Pref("CurrentDog", 0), 0);  // not chosen yet
          EXPECT_TRUE(now.Active(std::string(kStore) + "Item1/SelectBtn"));
        }},
       {"Shadow chosen: the menu's stage shows it",
        [](Script& s, int start) {
          s.Click(start, std::string(kStore) + "Item1/SelectBtn");
          s.Click(start + 10, "Canvas/DogStore/Panel/Card/CloseButton");
          return start + 25;
        },
        [](const Dump& now, const Dump& before, bool) {
          EXPECT_EQ(now.Pref("CurrentDog", 0), 1);
          EXPECT_EQ(now.Pref("StateDog_1", 0), 2);
          // Choosing Shadow puts the former dog back from 2 to 1, owned but not chosen, so just
          // one of the two holds 2.
          EXPECT_EQ(now.Pref("StateDog_0", 0), 1);
          EXPECT_TRUE(now.Active("Stage/Dogs/Dog1"));
          EXPECT_FALSE(now.Active("Stage/Dogs/Dog0"));
          EXPECT_FALSE(now.Active("Canvas/DogStore/Panel"));
          EXPECT_EQ(now.Coins(), before.Coins());
        }},
       {"Places (past an advert): the scene selection shows Shadow",
        [](Script& s, int start) {
          return ClickPastAnAdvert(s, start, "Canvas/BottomBar/PlacesButton");
        },
        [](const Dump& now, const Dump& before, bool adsFill) {
          EXPECT_EQ(now.Scene(), "SelectScene");
          AdvertOnTheWay(now, before, adsFill);
          EXPECT_EQ(now.Field("Canvas/TopLeft/Portrait", "Image", "sprite"),
                    "sprites/OutDoor/Player1.png");
          // The label must show the coins as plain digits, here "200" after Shadow's price.
          EXPECT_EQ(Text(now, "Canvas/TopLeft/CoinText"), std::to_string(before.Coins()));
        }},
       {"Farm: the next page, unlocked for its price",
        [](Script& s, int start) {
          s.Click(start, "Canvas/RightArrow");
          s.Click(start + 30, "Canvas/UnlockButton");
          return start + 40;
        },
        [](const Dump& now, const Dump& before, bool) {
          // The saved game has no entry for this lock and an absent one reads as 0, so the 1 can
          // only come from this purchase.
          EXPECT_EQ(now.Pref("OutDoorLock1", 0), 1);
          EXPECT_EQ(now.Coins(), before.Coins() - 100);
          EXPECT_TRUE(now.Active("Canvas/PlayButton"));
          EXPECT_FALSE(now.Active("Canvas/UnlockButton"));
        }},
       {"Play: the loading screen leads to the farm, with Shadow",
        [](Script& s, int start) {
          s.Click(start, "Canvas/PlayButton");
          return start + 40;
        },
        [](const Dump& now, const Dump&, bool) {
          EXPECT_EQ(now.Scene(), "Farm");
          // Shadow's coat on the dog's body.
          Json coats = now.Field("Spawn/Animal", "ChangeMaterials", "materials");
          Json body = now.Field("Spawn/Animal/Body/Body1", "SkinnedMeshRenderer", "sharedMaterial");
          // Checked before coats[1] is read. A failure here leaves only this lambda; BotTest then
          // sees it and ends the leg.
          ASSERT_TRUE(coats.is_array() && coats.size() >= 2 && body.is_object());
          // Coats are indexed by dog, so Shadow's is 1; the instances are compared to show that
          // the body wears that very material.
          EXPECT_EQ(body["instance"], coats[1]["instance"]);
        }},
       {"the stick walks the dog on the farm",
        [](Script& s, int start) {
          s.Stick(start, 0, 1);
          // The stick keeps its last value until it is set again, so it is centred here, ten
          // frames before the step ends.
          s.Stick(start + 25, 0, 0);
          return start + 35;
        },
        [](const Dump& now, const Dump& before, bool) {
          // Dog() gives null when no active player is found, and both results are dereferenced
          // below. The distance is measured over the ground, without height.
          ASSERT_TRUE(now.Dog() && before.Dog());
          EXPECT_GT(Dump::Distance(*now.Dog(), *before.Dog()), 5.0f);
          EXPECT_EQ(now.Scene(), "Farm");
        }},
       BackToTheMenu([](const Dump& now) {
         // 300 - 100 - 100: the shared step only compares with the step before, while this pins
         // the sum for the whole leg.
         EXPECT_EQ(now.Coins(), 100);
         EXPECT_EQ(now.Pref("OutDoorLock1", 0), 1);
         EXPECT_EQ(now.Pref("CurrentDog", 0), 1);
       }),
       Quit()}};
}

// Nothing is bought in this leg, so the coins stay at 100 from the first menu to the last.
Leg Puzzle() {
  return {
      "Puzzle",
      SavedGame({{"GameCoins", 100}, {"StateDog_0", 2}, {"CurrentDog", 0}, {"OutDoorLock0", 1}}),
      {ToTheMenu(100),
       {"Puzzle (past an advert): the pictures",
        [](Script& s, int start) {
          // A second on the menu first: the first advert is still loading at its start.
          return ClickPastAnAdvert(s, start + 30, "Canvas/BottomBar/PuzzleButton");
        },
        [](const Dump& now, const Dump& before, bool adsFill) {
          EXPECT_EQ(now.Scene(), "PuzzleMenu");
          AdvertOnTheWay(now, before, adsFill);
        }},
       {"a picture opens its puzzle",
        [](Script& s, int start) {
          s.Click(start, "Canvas/Pictures/Viewport/Content/Cell0");
          return start + 90;  // the tiles take to one another from their third second
        },
        [](const Dump& now, const Dump&, bool) {
          EXPECT_EQ(now.Scene(), "PuzzleGame");
          // Read straight from the dump because this value is a string, which Pref's conversion to
          // int would reject.
          EXPECT_EQ(now.json["prefs"]["PuzzleTextureName"]["value"], "1");
          EXPECT_EQ(Text(now, "Canvas/Attempts"), "000");
        }},
       {"a piece dragged onto another: they swap and the move counts",
        [](Script& s, int start) {
          // The board's bottom-left tile onto the middle row's right one, where the
          // orthographic camera shows them on a 1280 x 720 screen.
          Drag(s, start, 449.4f, 216.4f, 830.6f, 360.0f);
          // The release comes at start + 13, which leaves 27 frames for the swap and the counter.
          return start + 40;
        },
        [](const Dump& now, const Dump& before, bool) {
          EXPECT_EQ(Text(now, "Canvas/Attempts"), "001");
          // Tiles are named row first, from the bottom, then column. The objects keep their names
          // and trade offsets, so each must now show what the other showed before.
          ASSERT_FALSE(Offset(before, "JigPiece0_0").is_null());
          EXPECT_EQ(Offset(now, "JigPiece0_0"), Offset(before, "JigPiece1_2"));
          EXPECT_EQ(Offset(now, "JigPiece1_2"), Offset(before, "JigPiece0_0"));
          // Halfway, the pointer passes (640, 288.2), close by this middle tile, which must keep
          // its piece: only the two ends of the drag swap.
          EXPECT_EQ(Offset(now, "JigPiece1_1"), Offset(before, "JigPiece1_1"));
        }},
       {"pause, Exit (past an advert): back to the pictures",
        [](Script& s, int start) {
          s.Click(start, "Canvas/PauseButton");
          // Exit sits on the panel that the pause opens, so it is clicked ten frames later, and
          // the step ends at start + 270.
          return ClickPastAnAdvert(s, start + 10, "Canvas/PausePanel/Card/ExitButton");
        },
        [](const Dump& now, const Dump& before, bool adsFill) {
          EXPECT_EQ(now.Scene(), "PuzzleMenu");
          AdvertOnTheWay(now, before, adsFill);
        }},
       {"the pictures' Exit leads to the menu",
        [](Script& s, int start) { return ClickPastAnAdvert(s, start, "Canvas/ExitButton"); },
        [](const Dump& now, const Dump& before, bool) {
          // Adverts are tapped away on this road too, but none is demanded, so the fill flag is
          // left unused.
          EXPECT_EQ(now.Scene(), "GameScene");
          EXPECT_EQ(now.Coins(), before.Coins());
          EXPECT_EQ(now.json["prefs"]["PuzzleTextureName"]["value"], "1");
        }},
       Quit()}};
}

}  // namespace pt::test::bot
