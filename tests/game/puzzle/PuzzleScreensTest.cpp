/*
 * Drives the puzzle's game and menu scenes headlessly, then checks the table that recommends an
 * app for each picture. A test builds its own engine, loads a scene, acts through simulated taps,
 * drags or direct calls, runs frames so the effects take place, and reads the live objects back.
 * Preferences and the game's audio manager are static state shared by the whole process, so what a
 * test needs stored is written before its scene loads. Drags come only after the tiles have
 * settled and some further frames have run, since tiles do not notice one another before then.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Settings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/StoreLink.h"
#include "game/state/AudioManager.h"
#include "game/state/JigsawAudioManager.h"
#include "game/ui/puzzle/PuzzlePictureList.h"
#include "game/ui/puzzle/PuzzleRecommendations.h"
#include "game/ui/puzzle/UIDragMenu.h"
#include "game/ui/puzzle/UIPuzzleGame.h"
#include "tests/game/puzzle/PuzzleTestSupport.h"

namespace {

using pt::test::LogCapture;
using puzzle_test::Game;

// The game's own scenes and data.
struct Screens : Game {
  // Passes the plain headless configuration, where the base's default would point the engine at
  // the small test asset folder.
  Screens() : Game(pt::test::HeadlessConfig()) {}
  // The static pointer would outlive this engine. This body runs before the base class and its
  // engine are destroyed, so the pointer is already cleared when they go.
  ~Screens() { AudioManager::main = nullptr; }
  // The lookup is dereferenced unchecked, here and in the two helpers below, so the scene holding
  // the object must be loaded first.
  UIPuzzleGame& Screen() { return *engine.FindObjectOfType<UIPuzzleGame>(); }
  UIDragMenu& Menu() { return *engine.FindObjectOfType<UIDragMenu>(); }
  pt::GameObject& Object(const std::string& path) { return *engine.FindObject(path); }
  // An object that does not exist counts as inactive, as does one whose parent is switched off.
  bool Active(const std::string& path) {
    pt::GameObject* o = engine.FindObject(path);
    return o && o->ActiveInHierarchy();
  }
  // Taps through the event system, so the object must accept a click, then runs one frame. A
  // failed assertion leaves only this helper; the calling test carries on.
  void Click(const std::string& path) {
    std::string why;
    pt::GameObject* o = engine.FindObject(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(engine.GetService<pt::EventSystem>().Click(*o, why)) << path << ": " << why;
    engine.Frame();
  }
  std::string Link(const std::string& id) { return StoreLink::AppPage(engine.GetSettings(), id); }
};

TEST(PuzzleGameScene, LoadsCleanlyAndTheBoardFillsAboutSixtyPercentOfTheView) {
  Screens g;
  LogCapture log;
  ASSERT_TRUE(g.Ready("PuzzleGame"));
  // The message is built only when the expectation fails, so the first error is not read from an
  // empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  JigPuzzleController& b = g.Board();
  ASSERT_TRUE(b.HasPicture());
  EXPECT_EQ(b.PuzzleImage->Width(), 1024);
  EXPECT_FALSE(g.Active("Canvas/MissingPicturePanel"));
  pt::Camera& camera = *pt::Camera::Main(g.engine);
  pt::Transform& board = b.GetTransform();
  // Row 0 is the bottom row and row 2 the top. The stored positions are local to the board, so
  // they are turned into world positions before being measured against the camera.
  float top = board.TransformPoint(b._piecePositions[2][0]).y;
  float bottom = board.TransformPoint(b._piecePositions[0][0]).y;
  float tile = g.Tile(0, 0)->GetTransform().LossyScale().y;
  // The rows' centres leave out half a tile at each end, hence the added tile; the orthographic
  // size is half the view's height, hence the doubling. With centres 4 apart, tiles 2 high and a
  // size of 5, the share is 6 / 10 = 0.6.
  float share = (top - bottom + tile) / (2 * camera.orthographicSize);
  EXPECT_GT(share, 0.55f);
  EXPECT_LT(share, 0.65f);
  // Nothing on the screen catches a tap on any tile.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // The frame after the move makes the answer below belong to this tile and not to the
      // previous pointer position.
      g.In().SetMousePosition(g.ScreenOf(g.Tile(r, c)));
      g.engine.Frame();
      EXPECT_FALSE(PlayerPrefsKey::IsMouseOveCanvas()) << r << "," << c;
    }
  // The screen's sources are the board's, outside the game's mixer groups.
  EXPECT_EQ(g.Screen().SoundSource.Get(), b._audioManager->_sfxPlaybackSource.Get());
  EXPECT_EQ(g.Screen().SoundSource->outputAudioMixerGroup, nullptr);
  EXPECT_EQ(g.Screen().MusicSource->outputAudioMixerGroup, nullptr);
  EXPECT_TRUE(b._audioManager->_musicPlaybackSource->IsPlaying());
}

TEST(PuzzleGameScene, ATileDraggedOntoAnotherSwapsOnTheRealBoard) {
  Screens g;
  ASSERT_TRUE(g.Ready("PuzzleGame"));
  g.engine.RunFrames(60);  // tiles notice one another from their third second on
  pt::GameObject* a = g.Tile(0, 0);
  pt::GameObject* b = g.Tile(1, 2);
  // Read before the drag, because a swap moves names between tiles while the objects stay:
  // afterwards the second tile carries the first one's name.
  std::string name = a->Name();
  g.Press(g.ScreenOf(a));
  g.DragTo(g.ScreenOf(b), 10);
  g.engine.RunFrames(2);
  g.Release();
  EXPECT_EQ(b->Name(), name);
  EXPECT_EQ(g.Board()._currentNumberOfAttempts, 1);
  ASSERT_TRUE(g.Settle());
  // The counter is shown padded to three digits, so one attempt reads "001".
  EXPECT_EQ(g.Object("Canvas/Attempts").GetComponent<pt::Text>()->text, "001");
}

TEST(PuzzleGameScene, EachPictureRecommendsItsOwnApp) {
  PuzzleRecommendations table;
  {
    // The table is kept by value, so this engine can be gone before each case below starts its
    // own.
    Screens g;
    table = PuzzleRecommendations::Load(g.engine.GetResources());
  }
  ASSERT_EQ(table.rows.size(), 30u);
  // A known picture n has icon n - 1, so "7" gives 6. Keys match as text, so "07" is unknown
  // although "7" exists. Unknown pictures also get icon 0, the same as picture "1", so the flag is
  // needed to tell them apart.
  struct Case {
    std::string picture;
    int icon;
    bool known;
  } cases[] = {{"1", 0, true},  {"7", 6, true},   {"30", 29, true},  {"31", 0, false},
               {"0", 0, false}, {"07", 0, false}, {"abc", 0, false}, {"", 0, false}};
  for (const Case& c : cases) {
    Screens g;
    LogCapture log;
    // Loaded without waiting for the tiles to settle, since the screen has its recommendation
    // after the first frame.
    ASSERT_TRUE(g.Load("PuzzleGame", c.picture));
    g.engine.Frame();
    UIPuzzleGame& s = g.Screen();
    EXPECT_TRUE(log.Contains("LinkName = " + c.picture));
    EXPECT_EQ(s.IconId, c.icon) << c.picture;
    if (c.known) {
      const auto& row = *table.Find(c.picture);
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(row.id.rfind("com.pawtown.", 0), 0u);
      EXPECT_EQ(s.LinkUrl, g.Link(row.id));
      EXPECT_EQ(s.GameName, row.name);
    } else {
      // An unknown picture still gets a working link, the table's fallback, but no name to show.
      EXPECT_EQ(s.LinkUrl, g.Link(table.fallback.id)) << c.picture;
      EXPECT_EQ(s.GameName, "");
    }
  }
}

TEST(PuzzleGameScene, SolvingShowsTheRecommendationWithFireworksAndACheer) {
  Screens g;
  ASSERT_TRUE(g.Load("PuzzleGame", "7"));
  g.engine.Frame();
  // Tiles still gliding would be moved again after being laid out by hand, so the shuffle must end
  // first.
  ASSERT_TRUE(g.Settle());
  g.engine.RunFrames(60);  // tiles notice one another from their third second on
  // Puts the board one swap away from solved, so that the drag below is the winning move and the
  // finish is reached through play.
  g.Solve();
  g.Exchange(g.Tile(0, 0), g.Tile(0, 1));
  g.engine.Frame();
  g.Press(g.ScreenOf(g.Tile(0, 0)));
  g.DragTo(g.ScreenOf(g.Tile(0, 1)), 10);
  g.engine.RunFrames(2);
  g.Release();
  ASSERT_TRUE(g.Settle());
  UIPuzzleGame& s = g.Screen();
  EXPECT_TRUE(g.Active("Canvas/SuccessPanel"));
  EXPECT_TRUE(g.Active("Main Camera/FireWorks"));
  g.engine.RunFrames(5);
  // Added up over all the bursts under the object, so no single one has to reach the total.
  int sparks = 0;
  for (auto* burst :
       g.Object("Main Camera/FireWorks").GetComponentsInChildren<pt::ParticleSystem>())
    sparks += burst->ParticleCount();
  EXPECT_GT(sparks, 100);
  EXPECT_EQ(s.GameIconImage->sprite, s.GameIcons[6]);
  EXPECT_EQ(s.GameIcons[6]->path, "sprites/PuzzleIcons/7.png");
  EXPECT_EQ(s.GameNameText->text, s.GameName);
  EXPECT_FALSE(s.GameName.empty());
  // The cheer may stand anywhere in the list of one-shot clips, so every entry is looked at.
  bool cheered = false;
  for (const auto& clip : s.SoundSource->OneShotClips())
    cheered |= clip->Name() == "Audio/PuzzleCheer";
  EXPECT_TRUE(cheered);
  g.Click("Canvas/SuccessPanel/Card/DownloadButton");
  ASSERT_FALSE(g.engine.App().OpenedLinks().empty());
  EXPECT_EQ(g.engine.App().OpenedLinks().back(), s.LinkUrl);
  // An icon index past the list leaves the icon empty.
  s.IconId = 40;
  s.GameFinished();
  EXPECT_EQ(s.GameIconImage->sprite, nullptr);
  EXPECT_FALSE(s.GameIconImage->IsEnabled());
}

TEST(PuzzleGameScene, PausePeekRestartAndExit) {
  Screens g;
  ASSERT_TRUE(g.Ready("PuzzleGame"));
  pt::Time& time = g.engine.GetTime();
  g.Click("Canvas/PauseButton");
  // Taps keep working at time scale 0, which is what lets the paused panel's buttons be used
  // below.
  EXPECT_EQ(time.TimeScale(), 0);
  EXPECT_TRUE(g.Active("Canvas/PausePanel"));
  g.Click("Canvas/PausePanel/Card/PeekButton");
  EXPECT_EQ(time.TimeScale(), 1);
  EXPECT_FALSE(g.Active("Canvas/PausePanel"));
  EXPECT_TRUE(g.Active("Canvas/PeekPanel"));
  // Compares the pictures behind the two sprites, so the panel may use a sprite object of its own.
  EXPECT_EQ(g.Object("Canvas/PeekPanel/Frame/PeekImage").GetComponent<pt::Image>()->sprite->picture,
            g.Board().PuzzleImage->picture);
  g.Click("Canvas/PeekPanel/CloseButton");
  EXPECT_FALSE(g.Active("Canvas/PeekPanel"));
  g.Click("Canvas/PauseButton");
  g.Click("Canvas/PausePanel/Card/ResumeButton");
  EXPECT_EQ(time.TimeScale(), 1);
  EXPECT_FALSE(g.Active("Canvas/PausePanel"));
  // Restart: the screen's panels close and the board starts over.
  g.engine.RunFrames(60);
  g.Press(g.ScreenOf(g.Tile(0, 0)));
  g.DragTo(g.ScreenOf(g.Tile(0, 1)), 10);
  g.engine.RunFrames(2);
  g.Release();
  ASSERT_TRUE(g.Settle());
  // Makes sure there is an attempt to clear, otherwise the zero after the restart would prove
  // nothing.
  ASSERT_EQ(g.Board()._currentNumberOfAttempts, 1);
  g.Click("Canvas/PauseButton");
  g.Click("Canvas/PausePanel/Card/RestartButton");
  EXPECT_EQ(time.TimeScale(), 1);
  EXPECT_FALSE(g.Active("Canvas/PausePanel"));
  EXPECT_EQ(g.Board()._currentNumberOfAttempts, 0);
  // Exact even after the frame that the tap ran, so the countdown has not started moving yet.
  EXPECT_EQ(g.Board()._currentTime, 60.0f);
  // Leaving while paused gives time back first; without an ads manager the menu loads at once.
  g.Click("Canvas/PauseButton");
  g.Click("Canvas/PausePanel/Card/ExitButton");
  EXPECT_EQ(time.TimeScale(), 1);
  g.engine.Frame();
  EXPECT_EQ(g.engine.Scenes().ActiveSceneName(), "PuzzleMenu");
}

TEST(PuzzleGameScene, TimeUpShowsTheFailurePanelAndRetryStartsOver) {
  Screens g;
  ASSERT_TRUE(g.Ready("PuzzleGame"));
  // Almost used up, so a few frames end the round instead of its full 60 seconds.
  g.Board()._currentTime = 0.1f;
  g.engine.RunFrames(5);
  EXPECT_TRUE(g.Active("Canvas/FailedPanel"));
  g.Click("Canvas/FailedPanel/Card/RetryButton");
  EXPECT_FALSE(g.Active("Canvas/FailedPanel"));
  EXPECT_FALSE(g.Board()._isTimeUp);
  ASSERT_TRUE(g.Settle());
  // Checked only once the new shuffle has settled, the point at which the player may pick tiles
  // again.
  EXPECT_TRUE(g.Board()._piecePickingAllowed);
}

TEST(PuzzleGameScene, WithoutAnyPictureTheScreenSaysSoAboveTheExit) {
  namespace fs = std::filesystem;
  // A folder holding just the settings, two scenes and the table, so that no picture can be found
  // in it.
  std::string assets = pt::test::TempFolder() + "/assets";
  for (const char* part : {"settings.json", "scenes/PuzzleGame.json", "scenes/PuzzleMenu.json",
                           "puzzle/recommendations.json"}) {
    fs::create_directories(fs::path(assets + "/" + part).parent_path());
    fs::copy_file(std::string(PAWTOWN_SOURCE_DIR "/assets/") + part, assets + "/" + part);
  }
  // The base fixture is used directly because it accepts a configuration, which the derived one
  // does not.
  Game g(puzzle_test::FixtureConfig(assets));
  ASSERT_TRUE(g.Load("PuzzleGame", "3"));
  g.engine.RunFrames(3);
  pt::GameObject* panel = g.engine.FindObject("Canvas/MissingPicturePanel");
  ASSERT_TRUE(panel && panel->ActiveInHierarchy());
  EXPECT_EQ(
      panel->GetTransform().Find("Card/Title")->GetGameObject().GetComponent<pt::Text>()->text,
      "Picture not found");
  EXPECT_NE(panel->GetTransform().Find("Card/ExitButton"), nullptr);
}

TEST(PuzzleMenuScene, VolumesSetTheIconsAndAreKeptAsTheyAre) {
  Screens g;
  // Stored before the scene loads, so the menu starts from it. The sound volume is left unset,
  // which is why its slider is expected at the default of 1.
  PlayerPrefsKey::Store().SetFloat(PlayerPrefsKey::kPuzzleMusicVolume, 0.4f);
  ASSERT_TRUE(g.engine.Scenes().LoadSceneNow("PuzzleMenu"));
  g.engine.Frame();
  UIDragMenu& m = g.Menu();
  EXPECT_FLOAT_EQ(m.MusicSlider->value, 0.4f);
  EXPECT_FLOAT_EQ(m.MusicAudio->volume, 0.4f);
  EXPECT_FLOAT_EQ(m.SoundSlider->value, 1.0f);
  // The muted icon, sprite 1, covers everything up to and including 0.01; 0.011 already shows the
  // normal one. The stored value stays exactly as set, even where the icon says muted.
  struct Case {
    float value;
    bool muted;
  } cases[] = {{0, true}, {0.01f, true}, {0.011f, false}, {0.5f, false}, {1, false}};
  for (const Case& c : cases) {
    m.MusicSlider->SetValue(c.value);
    m.SoundSlider->SetValue(c.value);
    EXPECT_EQ(m.MusicButton->sprite, m.MusicSprites[c.muted ? 1 : 0]) << c.value;
    EXPECT_EQ(m.SoundButton->sprite, m.SoundSprites[c.muted ? 1 : 0]) << c.value;
    EXPECT_EQ(PlayerPrefsKey::Store().GetFloat(PlayerPrefsKey::kPuzzleMusicVolume), c.value);
    EXPECT_EQ(PlayerPrefsKey::Store().GetFloat(PlayerPrefsKey::kPuzzleSoundVolume), c.value);
    EXPECT_EQ(m.SoundAudio->volume, c.value);
  }
  // The puzzle takes the menu's volumes.
  m.SetMusicValue(0.3f);
  m.SetSoundValue(0.2f);
  m.EnterGame("4");
  g.engine.RunFrames(2);
  // A different class from the global audio manager: this one belongs to the puzzle, and is looked
  // up only after the scene has changed.
  auto& audio = *g.engine.FindObjectOfType<Jigsaw::AudioManager>();
  EXPECT_FLOAT_EQ(audio._musicPlaybackSource->volume, 0.3f);
  EXPECT_FLOAT_EQ(audio._sfxPlaybackSource->volume, 0.2f);
}

TEST(PuzzleMenuScene, SettingsOpenAndCloseAndExitLeadsToTheMainMenu) {
  Screens g;
  ASSERT_TRUE(g.engine.Scenes().LoadSceneNow("PuzzleMenu"));
  g.engine.Frame();
  EXPECT_FALSE(g.Active("Canvas/SettingPanel"));
  g.Click("Canvas/SettingsButton");
  EXPECT_TRUE(g.Active("Canvas/SettingPanel"));
  g.Click("Canvas/SettingPanel/Card/CloseButton");
  EXPECT_FALSE(g.Active("Canvas/SettingPanel"));
  g.Click("Canvas/ExitButton");
  g.engine.Frame();
  EXPECT_EQ(g.engine.Scenes().ActiveSceneName(), "GameScene");
}

TEST(PuzzleMenuScene, BothPuzzleScenesStopTheGamesMusic) {
  for (const char* scene : {"PuzzleMenu", "PuzzleGame"}) {
    Screens g;
    ASSERT_TRUE(g.engine.Scenes().LoadSceneNow("GameScene"));
    g.engine.RunFrames(2);
    ASSERT_TRUE(AudioManager::main);
    pt::AudioSource& music = *AudioManager::main->backgroundSource;
    // The music has to be playing beforehand, or its silence after the change would show nothing.
    ASSERT_TRUE(music.IsPlaying());
    g.engine.Scenes().LoadScene(scene);
    g.engine.RunFrames(2);
    EXPECT_FALSE(music.IsPlaying()) << scene;
    // The music is stopped rather than muted, so its mute flag must stay clear.
    EXPECT_FALSE(music.mute) << scene;
  }
}

TEST(PuzzleMenuScene, TheGridShowsEveryPictureAndATapEntersThatPuzzle) {
  Screens g;
  ASSERT_TRUE(g.engine.Scenes().LoadSceneNow("PuzzleMenu"));
  g.engine.RunFrames(3);
  auto& list = *g.engine.FindObjectOfType<PuzzlePictureList>();
  pt::Transform& content = g.Object("Canvas/Pictures/Viewport/Content").GetTransform();
  // Sixteen cells serve all thirty pictures: scrolling gives the same cells new pictures instead
  // of creating more.
  ASSERT_EQ(content.ChildCount(), 16);
  for (int i = 0; i < 16; ++i) {
    pt::GameObject& cell = content.Find("Cell" + std::to_string(i))->GetGameObject();
    std::string n = std::to_string(i + 1);
    EXPECT_EQ(list.PictureOf(cell), n);
    EXPECT_EQ(cell.GetComponent<pt::Image>()->sprite->path, "sprites/PuzzleThumb/" + n + ".jpg");
    EXPECT_EQ(cell.GetTransform().Find("Label")->GetGameObject().GetComponent<pt::Text>()->text, n);
  }
  // Scrolled to the end the cells stand for the last pictures, and none for a picture past 30.
  auto& rect = g.Object("Canvas/Pictures/Viewport/Content").GetComponent<pt::RectTransform>()[0];
  std::set<std::string> seen;
  // Moves the content 60 units at a time, 2400 in all, with a frame after each step so the cells
  // can take on new pictures. Gathering them along the way also catches a number that appears only
  // briefly.
  for (int step = 0; step < 40; ++step) {
    rect.SetAnchoredPosition(rect.anchoredPosition + pt::Vec2(0, 60));
    g.engine.Frame();
    for (int i = 0; i < 16; ++i)
      seen.insert(list.PictureOf(content.Find("Cell" + std::to_string(i))->GetGameObject()));
  }
  EXPECT_TRUE(seen.count("30"));
  EXPECT_FALSE(seen.count("31"));
  // After scrolling, a cell's index no longer tells its picture (Cell0 began as "1"), so the cell
  // is found by the picture it stands for now.
  pt::GameObject* tapped = nullptr;
  for (int i = 0; i < 16 && !tapped; ++i) {
    pt::GameObject& cell = content.Find("Cell" + std::to_string(i))->GetGameObject();
    if (list.PictureOf(cell) == "29") tapped = &cell;
  }
  ASSERT_NE(tapped, nullptr);
  std::string why;
  ASSERT_TRUE(g.engine.GetService<pt::EventSystem>().Click(*tapped, why)) << why;
  g.engine.RunFrames(2);
  EXPECT_EQ(g.engine.Scenes().ActiveSceneName(), "PuzzleGame");
  // The tap passes the choice on through the stored preference, and the game screen turns "29"
  // into icon 28.
  EXPECT_EQ(PlayerPrefsKey::Store().GetString(PlayerPrefsKey::kPuzzleTextureName), "29");
  EXPECT_EQ(g.Screen().IconId, 28);
}

}  // namespace

namespace {

TEST(PuzzleRecommendationTable, BadRowsAreReportedAndLeftOut) {
  // The base fixture's default assets hold a table with faulty rows, unlike the game's own.
  puzzle_test::Game g;
  pt::test::LogCapture log;
  PuzzleRecommendations table = PuzzleRecommendations::Load(g.engine.GetResources());
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.Find("1")->id, "com.pawtown.one");  // the first of two rows keyed "1"
  EXPECT_EQ(table.Find("5")->id, "com.pawtown.five & more?");
  // An empty name is accepted, whereas an empty identifier gets its row rejected.
  EXPECT_EQ(table.Find("5")->name, "");
  EXPECT_EQ(table.fallback.id, "com.pawtown.fallback");
  EXPECT_EQ(log.Errors().size(), 6u);
  // Row numbers in messages count from zero in the file's order, with rejected rows included.
  EXPECT_TRUE(log.Contains("puzzle/recommendations.json: rows[1].id: must not be empty"));
  // Identifiers are encoded into the link, so none can add to its query.
  EXPECT_EQ(StoreLink::AppPage(g.engine.GetSettings(), table.Find("5")->id).find("& more?"),
            std::string::npos);
}

}  // namespace
