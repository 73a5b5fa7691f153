#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/puzzle/JigPieceController.h"
#include "game/ui/puzzle/JigPuzzleController.h"
#include "tests/support/TestSupport.h"

namespace puzzle_test {

inline pt::EngineConfig FixtureConfig(const std::string& assets = PAWTOWN_SOURCE_DIR
                                      "/tests/game/puzzle/assets") {
  pt::EngineConfig config = pt::test::HeadlessConfig();
  config.assetsPath = assets;
  return config;
}

// Every puzzle test program, in every process, renders the puzzle's and the menu's music once
// into one cache (seconds each in the checked build); the renderer writes each file whole under
// a name of its own and renames it into place, so processes may share it.
inline void ShareSoundCache(pt::Engine& engine) {
  namespace fs = std::filesystem;
  fs::path shared = fs::temp_directory_path() /
                    ("pawtown-test-sound-cache-" + std::to_string(static_cast<long>(getuid())));
  std::error_code ec;
  fs::create_directories(shared, ec);
  fs::create_directory_symlink(shared, fs::path(engine.App().PersistentDataPath()) / "SoundCache",
                               ec);
}

// A headless game on one puzzle scene, with the pointer driven by hand.
struct Game {
  explicit Game(pt::EngineConfig config = FixtureConfig()) : engine(std::move(config)) {
    PlayerPrefsKey::ResetRunTimeFields();
    // Taps count as over the UI for half a second after the pop-up closed; none has.
    PlayerPrefsKey::MoreCloseTime = -100;
    ShareSoundCache(engine);
  }
  ~Game() { PlayerPrefsKey::ResetRunTimeFields(); }

  // Loads `scene` with picture `picture` chosen; the board is built at the first frame.
  bool Load(const std::string& scene, const std::string& picture = "1") {
    PlayerPrefsKey::Store().SetString(PlayerPrefsKey::kPuzzleTextureName, picture);
    return engine.Scenes().LoadSceneNow(scene);
  }
  // Loaded, built and shuffled, with every tile settled.
  bool Ready(const std::string& scene = "Board") {
    if (!Load(scene)) return false;
    engine.Frame();
    return Settle();
  }
  JigPuzzleController& Board() { return *engine.FindObjectOfType<JigPuzzleController>(); }
  pt::GameObject* Tile(int r, int c) { return Board()._pieceInstances[r][c].Get(); }
  JigPieceController& Piece(pt::GameObject* tile) {
    return *tile->GetComponent<JigPieceController>();
  }
  pt::Input& In() { return engine.GetService<pt::Input>(); }

  void Frames(int n) { engine.RunFrames(n); }
  // Runs until every glide has ended (false if one is still running after `limit` frames).
  bool Settle(int limit = 300) {
    for (int i = 0; i < limit && Board().RunningMoves() > 0; ++i) engine.Frame();
    return Board().RunningMoves() == 0;
  }
  pt::Vec2 ScreenOf(const pt::GameObject* tile) {
    pt::Vec3 s = pt::Camera::Main(engine)->WorldToScreenPoint(tile->GetTransform().Position());
    return pt::Vec2(s.x, s.y);
  }
  void Press(pt::Vec2 at) {
    In().SetMousePosition(at);
    In().SetMouseButton(0, true);
    engine.Frame();
  }
  // Moves the pressed pointer to `to` over a few frames.
  void DragTo(pt::Vec2 to, int steps = 6) {
    pt::Vec2 from = In().MousePosition();
    for (int i = 1; i <= steps; ++i) {
      In().SetMousePosition(from + (to - from) * (static_cast<float>(i) / steps));
      engine.Frame();
    }
  }
  void Release() {
    In().SetMouseButton(0, false);
    engine.Frame();
  }
  // Lays every tile in its own cell with its own name (a solved board).
  void Solve() {
    JigPuzzleController& b = Board();
    for (int r = 0; r < b.TotalRows; ++r)
      for (int c = 0; c < b.TotalCols; ++c) {
        Tile(r, c)->SetName(Piece(Tile(r, c)).OrigionalName);
        Tile(r, c)->GetTransform().SetLocalPosition(b._piecePositions[r][c]);
      }
  }
  // Swaps two tiles' names and places, as a swap by the player does.
  void Exchange(pt::GameObject* a, pt::GameObject* b) {
    std::string name = a->Name();
    a->SetName(b->Name());
    b->SetName(name);
    pt::Vec3 p = a->GetTransform().LocalPosition();
    a->GetTransform().SetLocalPosition(b->GetTransform().LocalPosition());
    b->GetTransform().SetLocalPosition(p);
  }

  pt::Engine engine;
};

}  // namespace puzzle_test
