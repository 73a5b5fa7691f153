// One headless frame of "PuzzleGame" while a tile is dragged to and fro across the board: the
// tiles' triggers, the hover tint, the labels and the screen's layout. A 10 x 10 board against
// the scene's own 3 x 3 in the same run; and the first frame (building and shuffling the board).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/PrefsStore.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/puzzle/JigPuzzleController.h"

namespace {

pt::EngineConfig Headless() {
  pt::EngineConfig c;
  c.headless = true;
  return c;
}

struct PuzzleRun {
  explicit PuzzleRun(int tiles) {
    pt::Log::SetEcho(false);
    PlayerPrefsKey::ResetRunTimeFields();
    PlayerPrefsKey::MoreCloseTime = -100;
    PlayerPrefsKey::Store().SetString(PlayerPrefsKey::kPuzzleTextureName, "5");
    engine.Scenes().LoadSceneNow("PuzzleGame");
    board = engine.FindObjectOfType<JigPuzzleController>();
    board->TotalRows = board->TotalCols = tiles;
    board->TimeToFinishInSeconds = 1000000;  // the clock never ends the run
    board->_currentTime = 1000000;
  }
  ~PuzzleRun() {
    PlayerPrefsKey::ResetRunTimeFields();
    pt::Log::SetEcho(true);
  }
  pt::Vec2 ScreenOf(const pt::Vec3& local) {
    pt::Vec3 s =
        pt::Camera::Main(engine)->WorldToScreenPoint(board->GetTransform().TransformPoint(local));
    return pt::Vec2(s.x, s.y);
  }
  // Built, settled, past the tiles' first seconds, with the bottom left tile held.
  void Hold() {
    engine.Frame();
    for (int i = 0; i < 600 && board->RunningMoves() > 0; ++i) engine.Frame();
    engine.RunFrames(70);
    auto& input = engine.GetService<pt::Input>();
    input.SetMousePosition(ScreenOf(board->_piecePositions[0][0]));
    input.SetMouseButton(0, true);
    engine.Frame();
  }
  pt::Engine engine{Headless()};
  JigPuzzleController* board = nullptr;
};

void PuzzleBoard_Frame(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  PuzzleRun run(tiles);
  run.Hold();
  auto& input = run.engine.GetService<pt::Input>();
  pt::Vec2 from = run.ScreenOf(run.board->_piecePositions[0][0]);
  pt::Vec2 to = run.ScreenOf(run.board->_piecePositions[tiles - 1][tiles - 1]);
  int frame = 0;
  for (auto _ : state) {
    // Across the board diagonally and back in 90 frames, over every tile on the way.
    float t = 0.5f - 0.5f * std::cos(static_cast<float>(frame++) * 6.2831853f / 90.0f);
    input.SetMousePosition(from + (to - from) * t);
    run.engine.Frame();
  }
  if (!run.board->_currentHoldingPiece) state.SkipWithError("the tile was dropped");
}

void PuzzleBoard_FirstFrame(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<PuzzleRun>(tiles);
    state.ResumeTiming();
    run->engine.Frame();
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(PuzzleBoard_Frame)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(PuzzleBoard_FirstFrame)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);
