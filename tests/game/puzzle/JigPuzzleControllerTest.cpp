/*
 * Plays whole rounds of the sliding-tile puzzle on a loaded board, with a `Game` helper that
 * presses, drags, releases and steps frames of 1/30 second. A tile object keeps its slot in the
 * board's instance table for good, while its name tells which cell it currently stands in, so
 * shuffles and swaps are checked by comparing slot with name and position. Most tests start from a
 * board whose shuffle has finished gliding, because picking is closed and the clock stands still
 * until then. Sounds and events are counted to show that each outcome is reported the right number
 * of times.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/state/JigsawAudioManager.h"
#include "tests/game/puzzle/PuzzleTestSupport.h"

namespace {

using pt::test::LogCapture;
using puzzle_test::Game;

// Reads the tile's own material colour: white at rest, green while a held tile hovers over it.
pt::Vec4 Tint(pt::GameObject* tile) {
  return tile->GetComponent<pt::Renderer>()->GetMaterial().GetColor("_Color");
}

// Counts the one-shot effects with this clip name on the board's effect channel; empty clip
// entries are skipped.
int Clips(Game& g, const std::string& name) {
  int n = 0;
  for (const auto& clip : g.Board()._audioManager->_sfxPlaybackSource->OneShotClips())
    if (clip && clip->Name() == name) ++n;
  return n;
}

// Counts of the board's three events.
struct Events {
  int moved = 0, solved = 0, timeUp = 0;
  // Nothing removes these listeners again, so the record must stay alive for as long as the board
  // can raise events; declare it after the game and in the same scope.
  explicit Events(JigPuzzleController& b) {
    b.OnPieceMovementComplete.AddListener([this] { ++moved; });
    b.OnPuzzleSolved.AddListener([this] { ++solved; });
    b.OnTimeUp.AddListener([this] { ++timeUp; });
  }
  Events(const Events&) = delete;  // the listeners hold this very record
  Events& operator=(const Events&) = delete;
};

// The name holds the row, then the column. Parsing tolerates text in front, as in
// "(Clone)JigPiece3_4", but nothing after the column. A missing number, a minus sign, wrong letter
// case or a number too large for an int all give (-1, -1), which can't be mistaken for a cell.
TEST(PuzzleNames, NamesAndIndexesGoBothWays) {
  EXPECT_EQ(JigPuzzleController::ArrIndexToPieceName(2, 0), "JigPiece2_0");
  EXPECT_EQ(JigPuzzleController::ArrIndexToPieceName(12, 105), "JigPiece12_105");
  struct Case {
    const char* name;
    pt::Vec2 index;
  } cases[] = {
      {"JigPiece2_0", {2, 0}},
      {"JigPiece12_105", {12, 105}},
      {"(Clone)JigPiece3_4", {3, 4}},
      {"Piece2_0", {-1, -1}},
      {"", {-1, -1}},
      {"JigPiece", {-1, -1}},
      {"JigPiece2", {-1, -1}},
      {"JigPiece2_", {-1, -1}},
      {"JigPiece_3", {-1, -1}},
      {"JigPiece-1_2", {-1, -1}},
      {"JigPiece2_3x", {-1, -1}},
      {"JigPiece99999999999_1", {-1, -1}},
      {"jigpiece2_0", {-1, -1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JigPuzzleController::PieceNameToArrIndex(c.name), c.index) << c.name;
}

// Attempts are padded to three digits but never cut, so 1000 stays "1000". Time is cut down to
// whole seconds, not rounded, and the seconds aren't padded: 59.97 reads "0 : 59", and 125.5 is 2
// minutes and 5 seconds.
TEST(PuzzleNames, LabelsShowThreeDigitsAndMinutesAndSeconds) {
  struct Count {
    int attempts;
    const char* text;
  } counts[] = {{0, "000"},   {7, "007"},     {12, "012"},
                {123, "123"}, {1000, "1000"}, {12345, "12345"}};
  for (const Count& c : counts) EXPECT_EQ(JigPuzzleController::AttemptsText(c.attempts), c.text);
  struct Clock {
    float seconds;
    const char* text;
  } clocks[] = {{60, "1 : 0"},   {59.97f, "0 : 59"}, {5, "0 : 5"},
                {0.4f, "0 : 0"}, {0, "0 : 0"},       {125.5f, "2 : 5"}};
  for (const Clock& c : clocks) EXPECT_EQ(JigPuzzleController::TimeText(c.seconds), c.text);
}

TEST(PuzzleBoard, BuildsNineTilesCutFromThePictureAndPlacesTheCamera) {
  Game g;
  ASSERT_TRUE(g.Load("Board"));
  g.Frames(1);
  JigPuzzleController& b = g.Board();
  EXPECT_EQ(b.GetTransform().Parent(), nullptr);
  // 96 x 72 in 3 x 3: tiles of 32 x 24 pixels, aspect 0.75.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      pt::GameObject* tile = g.Tile(r, c);
      EXPECT_EQ(g.Piece(tile).OrigionalName, JigPuzzleController::ArrIndexToPieceName(r, c));
      EXPECT_EQ(g.Piece(tile).JigPuzzleControllerInstance.Get(), &b);
      EXPECT_TRUE(tile->ActiveSelf());
      // Width is always 1 and height follows the pixels of one tile: 24 / 32 = 0.75.
      EXPECT_EQ(tile->GetTransform().LocalScale(), pt::Vec3(1, 0.75f, 1));
      pt::Vec3 home = b._piecePositions[r][c];
      // Columns are one tile width plus a gap of 0.01 apart. Row 0 is the lowest row, since y
      // grows with r; row 2 stands at 1.5 + 0.0204 = 1.5204.
      EXPECT_FLOAT_EQ(home.x, c * 1.01f);
      EXPECT_FLOAT_EQ(home.y, r * 0.75f + r * 0.01f * 1.02f);
      pt::Material& m = tile->GetComponent<pt::Renderer>()->GetMaterial();
      EXPECT_EQ(m.mainTexture, b.PuzzleImage);
      EXPECT_EQ(m.mainTextureScale, pt::Vec2(1.0f / 3, 1.0f / 3));
      // The offset comes from the tile's slot, not its shuffled name, so a tile carries its piece
      // of the picture wherever it goes.
      EXPECT_EQ(m.mainTextureOffset, pt::Vec2(c / 3.0f, r / 3.0f));
    }
  pt::Camera& camera = *pt::Camera::Main(g.engine);
  EXPECT_TRUE(camera.orthographic);
  // The view scales with the board's width: three tiles and two gaps make 3.02.
  EXPECT_FLOAT_EQ(camera.orthographicSize, 2.4f * 3.02f);
  // The board sits at (-1, -1, 0) in the world; the camera looks at its middle from 3 in front.
  pt::Vec3 at = camera.GetTransform().Position();
  // Columns are centred at 0, 1.01 and 2.02, so the middle is 1.01; rows run from 0 to 1.5204,
  // which puts the middle at 0.7602.
  EXPECT_NEAR(at.x, -1 + 1.01f, 1e-4f);
  EXPECT_NEAR(at.y, -1 + 0.7602f, 1e-4f);
  EXPECT_NEAR(at.z, -3, 1e-4f);
  EXPECT_EQ(b.NumberOfAttemptsDisplay->text, "000");
  EXPECT_EQ(b.RemainingTimeDisplay->text, "1 : 0");
  EXPECT_EQ(b._audioManager->_musicPlaybackSource->clip->Name(), "Audio/Click");
}

// Row-major tiles 0..n/2-1 each trade places with a different one of the last n/2; with an odd
// count the middle tile stays. The board never starts solved.
TEST(PuzzleBoard, ShufflesTheFirstHalfWithTheLastHalf) {
  struct Case {
    int rows, cols;
  } cases[] = {{3, 3}, {2, 2}, {2, 1}, {3, 1}, {4, 5}};
  Game g;  // one game, the board loaded afresh for each case
  for (const Case& c : cases)
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      // The shuffle draws from the engine's generator, so the seed has to be set before the board
      // is built.
      g.engine.GetRandom().Seed(seed);
      ASSERT_TRUE(g.Load("Board"));
      // The tiles are built in the first frame after loading, so the size must be changed between
      // the load and that frame.
      g.Board().TotalRows = c.rows;
      g.Board().TotalCols = c.cols;
      g.Frames(1);
      JigPuzzleController& b = g.Board();
      int n = c.rows * c.cols, half = n / 2;
      std::set<std::string> taken;
      for (int i = 0; i < n; ++i) {
        pt::GameObject* tile = g.Tile(i / c.cols, i % c.cols);
        pt::Vec2 shows = JigPuzzleController::PieceNameToArrIndex(tile->Name());
        // Turns the cell in the name back into a row-major number: in a 3 x 3 board "JigPiece2_1"
        // gives 2 * 3 + 1 = 7.
        int other = static_cast<int>(shows.x) * c.cols + static_cast<int>(shows.y);
        // With nine tiles half is 4: tiles 0 to 3 trade with 5 to 8, and tile 4 falls into the
        // last branch and keeps its own name.
        if (i < half) {
          EXPECT_GE(other, n - half) << c.rows << "x" << c.cols << " seed " << seed;
          // The insert fails if two tiles of the first half were given the same partner.
          EXPECT_TRUE(taken.insert(tile->Name()).second);
        } else if (i >= n - half) {
          EXPECT_LT(other, half);
        } else {
          EXPECT_EQ(other, i);
        }
      }
      EXPECT_FALSE(b.IsPuzzleSolved());
      EXPECT_FALSE(b._piecePickingAllowed);  // the tiles are gliding into place
      ASSERT_TRUE(g.Settle());
      EXPECT_TRUE(b._piecePickingAllowed);
      // Each tile now stands in the cell of its swap partner.
      for (int i = 0; i < n; ++i) {
        pt::GameObject* tile = g.Tile(i / c.cols, i % c.cols);
        pt::Vec2 shows = JigPuzzleController::PieceNameToArrIndex(tile->Name());
        // Compared exactly, because a glide must end on the cell itself and not merely near it;
        // otherwise small errors would add up over many swaps.
        EXPECT_EQ(tile->GetTransform().LocalPosition(),
                  b._piecePositions[static_cast<int>(shows.x)][static_cast<int>(shows.y)]);
      }
    }
}

TEST(PuzzleBoard, RowsAndColumnsBelowTheirMinimumAreRaised) {
  Game g;
  LogCapture log;
  ASSERT_TRUE(g.Load("ThinBoard"));
  g.Frames(1);
  EXPECT_TRUE(log.Contains("TotalRows 1 raised to 2"));
  EXPECT_TRUE(log.Contains("TotalCols 0 raised to 1"));
  EXPECT_EQ(g.Board()._pieceInstances.size(), 2u);
  EXPECT_EQ(g.Board()._pieceInstances[0].size(), 1u);
  // A 2 x 1 board has only one possible swap, so this name holds for any seed.
  EXPECT_EQ(g.Tile(0, 0)->Name(), "JigPiece1_0");
}

// Each of these names gives no usable picture. The board must still be built in full from picture
// 1, and the fallback must not be logged as an error.
TEST(PuzzleBoard, AMissingOrTooSmallPictureFallsBackToPictureOne) {
  for (const char* name : {"42", "Tiny", "../settings"}) {
    Game g;
    LogCapture log;
    ASSERT_TRUE(g.Load("Board", name));
    g.Frames(1);
    EXPECT_TRUE(g.Board().HasPicture()) << name;
    EXPECT_EQ(g.Board().PuzzleImage->path, "PuzzleTexture/1");
    EXPECT_TRUE(log.Contains("using picture 1")) << name;
    EXPECT_TRUE(log.Errors().empty()) << name;
    EXPECT_EQ(g.Board()._pieceInstances.size(), 3u);
  }
}

TEST(PuzzleBoard, WithoutAnyPictureTheBoardStaysEmptyAndStill) {
  namespace fs = std::filesystem;
  // Works on a copy of the assets, so the textures can be deleted without touching the source
  // tree.
  std::string assets = pt::test::TempFolder() + "/assets";
  fs::copy(PAWTOWN_SOURCE_DIR "/tests/game/puzzle/assets", assets, fs::copy_options::recursive);
  fs::remove_all(assets + "/textures");
  Game g(puzzle_test::FixtureConfig(assets));
  LogCapture log;
  ASSERT_TRUE(g.Load("Board", "7"));
  // Three seconds, long enough for a running clock to show and for an error repeated in each frame
  // to break the count of one below.
  g.Frames(90);
  JigPuzzleController& b = g.Board();
  EXPECT_FALSE(b.HasPicture());
  EXPECT_TRUE(b._pieceInstances.empty());
  EXPECT_FALSE(b._piecePickingAllowed);
  EXPECT_EQ(b._currentTime, 60.0f);  // no countdown
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("the board stays empty"), std::string::npos);
  // A restart normally shuffles and reopens picking; without tiles it must do neither.
  b.Reset();
  EXPECT_FALSE(b._piecePickingAllowed);
}

TEST(PuzzleBoard, ReleasingOverNothingGlidesTheTileBackWithoutAnAttempt) {
  Game g;
  ASSERT_TRUE(g.Ready());
  Events events(g.Board());
  pt::GameObject* tile = g.Tile(1, 1);
  pt::Vec3 home = tile->GetTransform().LocalPosition();
  g.Press(g.ScreenOf(tile));
  ASSERT_EQ(g.Board()._currentHoldingPiece.Get(), tile);
  // A picked tile is lifted towards the camera, which stands at negative z, so it is in front of
  // the tiles it passes over.
  EXPECT_FLOAT_EQ(tile->GetTransform().LocalPosition().z, -0.1f);
  // Off the board to the left: over no other tile.
  g.DragTo(g.ScreenOf(g.Tile(1, 0)) - pt::Vec2(300, 0));
  EXPECT_LT(tile->GetTransform().LocalPosition().x, -1.0f);
  g.Release();
  EXPECT_EQ(g.Board()._currentHoldingPiece.Get(), nullptr);
  ASSERT_TRUE(g.Settle());
  EXPECT_EQ(tile->GetTransform().LocalPosition(), home);
  EXPECT_EQ(g.Board()._currentNumberOfAttempts, 0);
  // The way back counts as one finished move, though not as an attempt.
  EXPECT_EQ(events.moved, 1);
  EXPECT_EQ(events.solved, 0);
  EXPECT_EQ(Clips(g, "Audio/Slide"), 1);
}

TEST(PuzzleBoard, DroppingATileOnAnotherTintsItThenSwapsAndCounts) {
  Game g;
  ASSERT_TRUE(g.Ready());
  pt::GameObject* held = g.Tile(0, 0);
  pt::GameObject* target = g.Tile(2, 2);
  // Copies, because the swap renames both tiles; the positions are likewise taken before the drag
  // moves anything.
  std::string heldName = held->Name(), targetName = target->Name();
  pt::Vec3 heldAt = held->GetTransform().LocalPosition();
  pt::Vec3 targetAt = target->GetTransform().LocalPosition();
  g.Press(g.ScreenOf(held));
  g.DragTo(g.ScreenOf(target), 10);
  g.Frames(2);
  EXPECT_TRUE(g.Piece(held).IsCollidingWithPiece());
  EXPECT_EQ(g.Piece(held).CollidingPiece(), target);
  EXPECT_EQ(Tint(target), pt::Vec4(0, 1, 0, 1));
  g.Release();
  EXPECT_EQ(Tint(target), pt::Vec4(1, 1, 1, 1));
  // Names change hands at the release, before the tiles have glided, so the board's logical state
  // is ahead of what is on screen until the moves settle.
  EXPECT_EQ(held->Name(), targetName);
  EXPECT_EQ(target->Name(), heldName);
  EXPECT_EQ(g.Board()._currentNumberOfAttempts, 1);
  EXPECT_FALSE(g.Piece(held).IsCollidingWithPiece());
  ASSERT_TRUE(g.Settle());
  EXPECT_EQ(held->GetTransform().LocalPosition(), targetAt);
  EXPECT_EQ(target->GetTransform().LocalPosition(), heldAt);
  EXPECT_EQ(g.Board().NumberOfAttemptsDisplay->text, "001");
  EXPECT_TRUE(g.Board()._piecePickingAllowed);
}

// Picking waits for every glide: the first tile of a swap to settle does not open the board.
TEST(PuzzleBoard, NoTileCanBePickedWhileAnyTileGlides) {
  // The shuffle's pairs glide different distances, so they settle one after another; the
  // centre tile stands still all along, and pressing on it picks nothing until the last ends.
  Game g;  // one game, the board loaded afresh for each seed
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    g.engine.GetRandom().Seed(seed);
    ASSERT_TRUE(g.Load("Board"));
    g.Frames(1);
    int frames = 0;
    // The limit of 200 frames keeps a glide that never ends from hanging the test.
    for (; frames < 200 && g.Board().RunningMoves() > 0; ++frames) {
      g.Press(g.ScreenOf(g.Tile(1, 1)));
      // A press in the frame whose physics step ended the last glide may pick.
      if (g.Board()._currentHoldingPiece) {
        ASSERT_EQ(g.Board().RunningMoves(), 0) << "seed " << seed;
      }
      g.Release();
    }
    // Makes sure the loop really tried presses during the glides and didn't pass by running hardly
    // at all.
    EXPECT_GT(frames, 4);
  }
  ASSERT_TRUE(g.Ready());
  g.Press(g.ScreenOf(g.Tile(0, 0)));
  g.DragTo(g.ScreenOf(g.Tile(0, 1)), 8);
  g.Frames(2);
  g.Release();
  // Read after the release, so that the final check measures only the frames of the glide.
  float clock = g.Board()._currentTime;
  // While both tiles of the swap glide, no press picks and the clock stands still.
  for (int i = 0; i < 200 && g.Board().RunningMoves() > 0; ++i) {
    g.Press(g.ScreenOf(g.Tile(2, 2)));
    EXPECT_EQ(g.Board()._currentHoldingPiece.Get(), nullptr);
    EXPECT_FALSE(g.Board()._piecePickingAllowed);
    g.Release();
  }
  // Only the frame in which the last glide ended counted.
  EXPECT_NEAR(g.Board()._currentTime, clock - 1 / 30.0f, 1e-4f);
  EXPECT_TRUE(g.Board()._piecePickingAllowed);
}

TEST(PuzzleBoard, TheSolvingSwapRaisesSolvedOnceAndStopsTheBoard) {
  Game g;
  ASSERT_TRUE(g.Ready());
  Events events(g.Board());
  // Starts from a solved board and exchanges two tiles, which leaves it exactly one swap from the
  // solution.
  g.Solve();
  pt::GameObject* a = g.Tile(0, 1);
  pt::GameObject* b = g.Tile(2, 0);
  g.Exchange(a, b);
  g.Frames(3);
  g.Press(g.ScreenOf(a));
  g.DragTo(g.ScreenOf(b), 10);
  g.Frames(2);
  g.Release();
  ASSERT_TRUE(g.Settle());
  EXPECT_TRUE(g.Board().IsPuzzleSolved());
  EXPECT_EQ(events.solved, 1);
  EXPECT_EQ(Clips(g, "Audio/Success"), 1);
  EXPECT_FALSE(g.Board()._piecePickingAllowed);
  float clock = g.Board()._currentTime;
  // Two seconds in which a clock still running would lose 2.
  g.Frames(60);
  EXPECT_EQ(g.Board()._currentTime, clock);
  g.Press(g.ScreenOf(g.Tile(1, 1)));
  EXPECT_EQ(g.Board()._currentHoldingPiece.Get(), nullptr);
  g.Release();
  EXPECT_EQ(events.solved, 1);
}

TEST(PuzzleBoard, SixtySecondsWithoutMovesRunOutTheTime) {
  Game g;
  ASSERT_TRUE(g.Ready());
  Events events(g.Board());
  // The clock stood still while the shuffle's tiles glided, and ran from the frame they ended.
  EXPECT_NEAR(g.Board()._currentTime, 60 - 1 / 30.0f, 1e-4f);
  // One frame is already spent, so after these 1797 there are two left, about 0.067 s. The three
  // frames that follow include one to spare for rounding in the summed clock.
  g.Frames(60 * 30 - 3);
  EXPECT_EQ(events.timeUp, 0);
  EXPECT_FALSE(g.Board()._isTimeUp);
  g.Frames(3);
  EXPECT_EQ(events.timeUp, 1);
  EXPECT_TRUE(g.Board()._isTimeUp);
  EXPECT_FALSE(g.Board()._piecePickingAllowed);
  EXPECT_EQ(g.Board().RemainingTimeDisplay->text, "0 : 0");
  EXPECT_EQ(Clips(g, "Audio/TimeUp"), 1);
  // The end of time must be reported once, not in each frame spent at zero.
  g.Frames(30);
  EXPECT_EQ(events.timeUp, 1);
}

TEST(PuzzleBoard, ATileHeldWhenTheTimeRunsOutOnlyGoesBack) {
  Game g;
  ASSERT_TRUE(g.Ready());
  // Six frames' worth, so the time ends during the drag; holding a tile doesn't pause the clock.
  g.Board()._currentTime = 0.2f;
  pt::GameObject* held = g.Tile(0, 0);
  pt::GameObject* target = g.Tile(0, 2);
  std::string heldName = held->Name(), targetName = target->Name();
  pt::Vec3 heldAt = held->GetTransform().LocalPosition();
  g.Press(g.ScreenOf(held));
  g.DragTo(g.ScreenOf(target), 10);
  g.Frames(2);
  ASSERT_TRUE(g.Board()._isTimeUp);
  // The tile is let go over the target, where it would swap if time were left.
  g.Release();
  ASSERT_TRUE(g.Settle());
  EXPECT_EQ(held->Name(), heldName);
  EXPECT_EQ(target->Name(), targetName);
  EXPECT_EQ(held->GetTransform().LocalPosition(), heldAt);
  EXPECT_EQ(g.Board()._currentNumberOfAttempts, 0);
  EXPECT_FALSE(g.Board()._piecePickingAllowed);
}

TEST(PuzzleBoard, PressesOverTheUIOrJustAfterThePopUpClosedPickNothing) {
  Game g;
  ASSERT_TRUE(g.Ready());
  JigPuzzleController& b = g.Board();
  // A tile moved under the pause button in the top right corner.
  pt::GameObject* tile = g.Tile(1, 1);
  pt::Camera& camera = *pt::Camera::Main(g.engine);
  pt::Vec3 corner = camera.ScreenToWorldPoint(pt::Vec3(1280 - 40, 720 - 40, 0));
  // With a tile under the button, a press that picks nothing can only be due to the UI and not to
  // empty space.
  tile->GetTransform().SetPosition(pt::Vec3(corner.x, corner.y, 0));
  g.Frames(1);
  float clock = b._currentTime;
  g.Press(pt::Vec2(1280 - 40, 720 - 40));
  EXPECT_EQ(b._currentHoldingPiece.Get(), nullptr);
  EXPECT_EQ(b._currentTime, clock);  // nor does the clock run in that frame
  g.Release();
  // Within half a second of the pop-up closing.
  PlayerPrefsKey::MoreCloseTime = g.engine.GetTime().TimeF();
  g.Press(g.ScreenOf(g.Tile(0, 0)));
  EXPECT_EQ(b._currentHoldingPiece.Get(), nullptr);
  g.Release();
  // Fifteen frames are half a second, which together with the frames before gets past the waiting
  // time.
  g.Frames(15);
  g.Press(g.ScreenOf(g.Tile(0, 0)));
  EXPECT_EQ(b._currentHoldingPiece.Get(), g.Tile(0, 0));
  g.Release();
}

TEST(PuzzleBoard, ResetMidGlideStopsTheMovesDropsTheTileAndShufflesAgain) {
  Game g;
  ASSERT_TRUE(g.Ready());
  Events events(g.Board());
  JigPuzzleController& b = g.Board();
  // A swap is gliding and another tile is held when the player restarts.
  g.Press(g.ScreenOf(g.Tile(0, 0)));
  g.DragTo(g.ScreenOf(g.Tile(0, 1)), 8);
  g.Frames(2);
  g.Release();
  ASSERT_GT(b.RunningMoves(), 0);
  // Any value other than 60 will do, so that the reset of the clock can be seen.
  b._currentTime = 12;
  // Set by hand, because a press can't pick a tile while others glide.
  b._currentHoldingPiece = g.Tile(2, 2);
  int moved = events.moved;
  b.Reset();
  EXPECT_EQ(b._currentHoldingPiece.Get(), nullptr);
  EXPECT_EQ(b._currentNumberOfAttempts, 0);
  EXPECT_EQ(b._currentTime, 60.0f);
  EXPECT_EQ(b.NumberOfAttemptsDisplay->text, "000");
  // Four pairs of two tiles; glides left over from the interrupted swap would make it more.
  EXPECT_EQ(b.RunningMoves(), 8);  // the new shuffle's glides only
  EXPECT_FALSE(b._piecePickingAllowed);
  EXPECT_EQ(g.Tile(1, 1)->Name(), "JigPiece1_1");
  EXPECT_FALSE(b.IsPuzzleSolved());
  ASSERT_TRUE(g.Settle());
  EXPECT_TRUE(b._piecePickingAllowed);
  // A pair raises one event, not one per tile, so eight glides give four.
  EXPECT_EQ(events.moved - moved, 4);  // the stopped swap never reported
  EXPECT_EQ(events.solved, 0);
}

TEST(PuzzleBoard, ResetAfterASolveOrTimeUpMakesTheBoardPlayableAgain) {
  Game g;
  ASSERT_TRUE(g.Ready());
  JigPuzzleController& b = g.Board();
  // Less than one frame, so the next frame ends the time.
  b._currentTime = 0.01f;
  g.Frames(1);
  ASSERT_TRUE(b._isTimeUp);
  b.Reset();
  EXPECT_FALSE(b._isTimeUp);
  ASSERT_TRUE(g.Settle());
  EXPECT_TRUE(b._piecePickingAllowed);
  g.Frames(30);
  // One second of play brings the clock to about 59; the looser bound only asks that it runs
  // again.
  EXPECT_LT(b._currentTime, 59.5f);
}

}  // namespace
