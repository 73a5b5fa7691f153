/*
 * Runs the puzzle from stored picture to solved board. Awake fixes the grid size and picks a
 * texture, Start cuts it into tiles, frames them with the camera and shuffles, and Update then
 * handles picking, dragging, dropping and the clock. A tile's object name tells which slot it
 * belongs in now, so a swap exchanges two names at once and coroutines glide the tiles afterwards;
 * the board is solved when each name matches the tile's OrigionalName. runningMoves_ counts the
 * glides, and _piecePickingAllowed stays false until the last one ends, which holds back both new
 * picks and the countdown.
 */
#include "game/ui/puzzle/JigPuzzleController.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/state/JigsawAudioManager.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/puzzle/JigPieceController.h"

PT_REGISTER_COMPONENT(JigPuzzleController);

void JigPuzzleController::Reflect(pt::TypeBuilder<JigPuzzleController>& t) {
  t.Field("PuzzleImage", &JigPuzzleController::PuzzleImage)
      .Field("BackgroundImage", &JigPuzzleController::BackgroundImage)
      .Field("AnimationSpeed", &JigPuzzleController::AnimationSpeed)
      .Field("TotalRows", &JigPuzzleController::TotalRows)
      .Field("TotalCols", &JigPuzzleController::TotalCols)
      .Field("TimeToFinishInSeconds", &JigPuzzleController::TimeToFinishInSeconds)
      .Field("RemainingTimeDisplay", &JigPuzzleController::RemainingTimeDisplay)
      .Field("NumberOfAttemptsDisplay", &JigPuzzleController::NumberOfAttemptsDisplay)
      .Field("PeekImage", &JigPuzzleController::PeekImage)
      .Field("PieceSlide", &JigPuzzleController::PieceSlide)
      .Field("PuzzleCompletionSound", &JigPuzzleController::PuzzleCompletionSound)
      .Field("TimeUpSound", &JigPuzzleController::TimeUpSound)
      .Field("BackgroundMusic", &JigPuzzleController::BackgroundMusic)
      .Field("OnPieceMovementComplete", &JigPuzzleController::OnPieceMovementComplete)
      .Field("OnPuzzleSolved", &JigPuzzleController::OnPuzzleSolved)
      .Field("OnTimeUp", &JigPuzzleController::OnTimeUp)
      .Field("_currentNumberOfAttempts", &JigPuzzleController::_currentNumberOfAttempts)
      .Field("_currentTime", &JigPuzzleController::_currentTime)
      .Field("_isTimeUp", &JigPuzzleController::_isTimeUp)
      .Field("_piecePickingAllowed", &JigPuzzleController::_piecePickingAllowed)
      .Field("_isShuffling", &JigPuzzleController::_isShuffling)
      .Method("Reset", &JigPuzzleController::Reset)
      .Method("E_OnPuzzleSolved", &JigPuzzleController::E_OnPuzzleSolved)
      .Method("E_OnPieceMovementComplete", &JigPuzzleController::E_OnPieceMovementComplete);
}

// --- Names -------------------------------------------------------------------------------------

std::string JigPuzzleController::ArrIndexToPieceName(int row, int col) {
  return PieceNamePrefix + std::to_string(row) + "_" + std::to_string(col);
}

// The prefix may stand anywhere in the name, but the two numbers must follow it and run to the
// end: "JigPiece2_1" gives (2, 1), while "JigPiece2" and "JigPiece2_1x" give (-1, -1).
pt::Vec2 JigPuzzleController::PieceNameToArrIndex(const std::string& name) {
  const pt::Vec2 none(-1, -1);
  size_t at = name.find(PieceNamePrefix);
  if (at == std::string::npos) return none;
  const char* p = name.data() + at + std::char_traits<char>::length(PieceNamePrefix);
  const char* end = name.data() + name.size();
  int row = 0, col = 0;
  auto r = std::from_chars(p, end, row);
  // from_chars accepts a minus sign, so negative numbers need their own test. r.ptr is compared
  // with end before it is read, since a name may stop right after the row.
  if (r.ec != std::errc() || r.ptr == p || row < 0 || r.ptr == end || *r.ptr != '_') return none;
  const char* q = r.ptr + 1;
  auto c = std::from_chars(q, end, col);
  if (c.ec != std::errc() || c.ptr == q || col < 0 || c.ptr != end) return none;
  return pt::Vec2(static_cast<float>(row), static_cast<float>(col));
}

std::string JigPuzzleController::AttemptsText(int attempts) {
  char buffer[16];
  // Pads to at least three digits, so 1000 still comes out whole. The longest int has ten digits,
  // which fits the buffer with its terminator.
  std::snprintf(buffer, sizeof buffer, "%03d", std::max(0, attempts));
  return buffer;
}

std::string JigPuzzleController::TimeText(float seconds) {
  // The cast drops the fraction and negative time shows as zero. Seconds are not padded: 65.9
  // becomes 65 and reads "1 : 5".
  int whole = std::max(0, static_cast<int>(seconds));
  return std::to_string(whole / 60) + " : " + std::to_string(whole % 60);
}

// --- Creation ----------------------------------------------------------------------------------

void JigPuzzleController::Awake() {
  _audioManager = GetComponent<Jigsaw::AudioManager>();
  _currentTime = static_cast<float>(TimeToFinishInSeconds);
  // The board needs a second row to place the camera and something to shuffle.
  if (TotalRows < 2) {
    pt::Log::Warning("JigPuzzleController: TotalRows " + std::to_string(TotalRows) +
                     " raised to 2");
    TotalRows = 2;
  }
  if (TotalCols < 1) {
    pt::Log::Warning("JigPuzzleController: TotalCols " + std::to_string(TotalCols) +
                     " raised to 1");
    TotalCols = 1;
  }
  // Comes after both limits, because the picture test divides by TotalRows and TotalCols.
  LoadPicture();
  if (PuzzleImage && PeekImage) PeekImage->sprite = pt::Sprite::FromPicture(PuzzleImage->picture);
}

void JigPuzzleController::LoadPicture() {
  pt::Engine& engine = GetEngine();
  std::string name =
      PlayerPrefsKey::Store().GetString(PlayerPrefsKey::kPuzzleTextureName, kDefaultPicture);
  // Gives a texture only if the file exists and a tile gets at least one whole pixel each way. A
  // picture 2 pixels wide over 3 columns gives 2 / 3 = 0 and is refused; BuildBoard would
  // otherwise divide by a zero width.
  auto usable = [&](const std::string& picture) -> pt::TextureRef {
    if (pt::Texture::FindFile(engine, kTextureFolder + picture).empty()) return nullptr;
    pt::TextureRef texture = pt::Texture::Load(engine, kTextureFolder + picture);
    if (!texture || texture->Width() / TotalCols < 1 || texture->Height() / TotalRows < 1)
      return nullptr;
    return texture;
  };
  PuzzleImage = usable(name);
  // The default is not tried a second time when it was itself the stored choice that failed.
  if (!PuzzleImage && name != kDefaultPicture) {
    pt::Log::Warning("JigPuzzleController: no picture '" + name + "' to cut into " +
                     std::to_string(TotalRows) + " x " + std::to_string(TotalCols) +
                     " tiles under " + kTextureFolder + "; using picture " + kDefaultPicture);
    PuzzleImage = usable(kDefaultPicture);
  }
  hasPicture_ = PuzzleImage != nullptr;
  if (!hasPicture_) {
    pt::Log::Error(std::string("JigPuzzleController: no picture ") + kDefaultPicture +
                   " to cut under " + kTextureFolder + "; the board stays empty");
    // Stays false from here on: EndMove and Reset both ask for hasPicture_ before they open the
    // board.
    _piecePickingAllowed = false;
  }
}

void JigPuzzleController::Start() {
  if (BackgroundMusic && _audioManager) _audioManager->PlayMusic(BackgroundMusic);
  pt::Transform& board = GetTransform();
  if (pt::Transform* piece = board.Find("PuzzlePieceJig"))
    _jigPuzzlePiece = &piece->GetGameObject();
  // Read before the board leaves its parent, since the camera sits on that parent.
  pt::Camera* camera =
      board.Parent() ? board.Parent()->GetGameObject().GetComponent<pt::Camera>() : nullptr;
  // Once detached, the board stays put when PlaceCamera moves the object that used to carry it.
  board.SetParent(nullptr, true);
  if (hasPicture_ && _jigPuzzlePiece) {
    // The camera is placed while the tiles are still home, because PlaceCamera measures the board
    // from their positions. That is why Shuffle comes last.
    BuildBoard();
    // A tile is 1 wide, so three columns give 3 + 2 * 0.01 = 3.02.
    float width = TotalCols + (TotalCols - 1) * PiecesSpacing;
    float aspect = static_cast<float>(PuzzleImage->Height() / TotalRows) /
                   static_cast<float>(PuzzleImage->Width() / TotalCols);
    float height = TotalRows * aspect + (TotalRows - 1) * PiecesSpacing;
    if (camera) PlaceCamera(*camera, width, height);
  } else if (hasPicture_) {
    pt::Log::Error("JigPuzzleController: no tile template 'PuzzlePieceJig' under " +
                   GetGameObject().Path());
    hasPicture_ = false;
    _piecePickingAllowed = false;
  }
  // Must follow PlaceCamera, as the backdrop takes its size and centre from the camera.
  if (camera) PlaceBackdrop(*camera);
  RefreshLabels();
  if (!_pieceInstances.empty()) Shuffle();
}

void JigPuzzleController::BuildBoard() {
  pt::Engine& engine = GetEngine();
  pt::GameObject& tileTemplate = *_jigPuzzlePiece;
  if (auto* renderer = tileTemplate.GetComponent<pt::Renderer>())
    renderer->GetMaterial().mainTexture = PuzzleImage;
  int w = PuzzleImage->Width() / TotalCols;
  int h = PuzzleImage->Height() / TotalRows;
  float aspect = static_cast<float>(h) / static_cast<float>(w);
  pt::Vec2 part(1.0f / TotalCols, 1.0f / TotalRows);
  _pieceInstances.assign(TotalRows, std::vector<pt::Handle<pt::GameObject>>(TotalCols));
  _piecePositions.assign(TotalRows, std::vector<pt::Vec3>(TotalCols, pt::Vec3(0)));
  for (int r = 0; r < TotalRows; ++r)
    for (int c = 0; c < TotalCols; ++c) {
      pt::GameObject* tile = engine.Instantiate(tileTemplate, &GetTransform());
      if (auto* renderer = tile->GetComponent<pt::Renderer>()) {
        pt::Material& material = renderer->GetMaterial();
        material.SetTextureScale("_MainTex", part);
        // Row 0 takes the strip at vertical offset 0 and also lies lowest on the board, so picture
        // and board rows run the same way. In a 3 x 3 grid, tile (2, 1) gets offset (1/3, 2/3).
        material.SetTextureOffset("_MainTex", pt::Vec2(c * part.x, r * part.y));
      }
      std::string name = ArrIndexToPieceName(r, c);
      tile->SetName(name);
      pt::Transform& t = tile->GetTransform();
      t.SetLocalScale(pt::Vec3(PieceWidthInWorld, aspect, 1));
      // Tile (0, 0) is the origin. With square tiles, tile (2, 1) rests at x = 1.01 and y = 2 + 2
      // * 0.01 * 1.02 = 2.0204.
      pt::Vec3 home(c + c * PiecesSpacing, r * aspect + r * PiecesSpacing * 1.02f, 0);
      t.SetLocalPosition(home);
      _piecePositions[r][c] = home;
      _pieceInstances[r][c] = tile;
      tile->SetActive(true);
      if (auto* piece = tile->GetComponent<JigPieceController>()) {
        // The tile's lasting identity: swaps change the object name and leave this alone, and
        // IsPuzzleSolved compares the two.
        piece->OrigionalName = name;
        piece->JigPuzzleControllerInstance = this;
      }
    }
}

void JigPuzzleController::PlaceCamera(pt::Camera& camera, float boardWidth, float boardHeight) {
  camera.orthographic = true;
  camera.orthographicSize = 2.4f * std::max(boardWidth, boardHeight);
  // Row 1 gives the horizontal extent, which is why Awake insists on two rows; column 0 gives the
  // vertical one. The camera goes to the middle of both, 3 units in front of the tiles.
  pt::Vec3 first = _pieceInstances[1][0]->GetTransform().Position();
  pt::Vec3 last = _pieceInstances[1][TotalCols - 1]->GetTransform().Position();
  pt::Vec3 bottom = _pieceInstances[0][0]->GetTransform().Position();
  pt::Vec3 top = _pieceInstances[TotalRows - 1][0]->GetTransform().Position();
  camera.GetTransform().SetPosition(
      pt::Vec3(first.x + (last.x - first.x) / 2, bottom.y + (top.y - bottom.y) / 2, first.z - 3));
}

void JigPuzzleController::PlaceBackdrop(pt::Camera& camera) {
  pt::GameObject* backdrop = GetEngine().FindObject("BackgroundImage");
  if (!backdrop) return;
  if (!BackgroundImage) {
    backdrop->SetActive(false);
    return;
  }
  if (auto* renderer = backdrop->GetComponent<pt::Renderer>())
    renderer->GetMaterial().mainTexture = BackgroundImage;
  pt::Transform& t = backdrop->GetTransform();
  // Without a parent, the local scale set below is also the world scale.
  t.SetParent(nullptr, true);
  const pt::Application& app = GetEngine().App();
  float size = camera.orthographicSize;
  float aspect = app.ScreenHeight() > 0 ? static_cast<float>(app.ScreenWidth()) /
                                              static_cast<float>(app.ScreenHeight())
                                        : 1.0f;
  // orthographicSize is half the height of the view, so twice that fills it: size 5 on a 1920 x
  // 1080 screen gives about 17.8 by 10.
  t.SetLocalScale(pt::Vec3(2 * size * aspect, 2 * size, 1));
  pt::Vec3 at = camera.GetTransform().Position();
  // Only x and y follow the camera; the backdrop keeps its own depth.
  t.SetPosition(pt::Vec3(at.x, at.y, t.Position().z));
}

// --- Shuffle and moves -------------------------------------------------------------------------

void JigPuzzleController::SetCollidersEnabled(bool enabled) {
  for (auto& row : _pieceInstances)
    for (auto& tile : row)
      if (tile)
        for (pt::Collider* collider : tile->GetComponentsInChildren<pt::Collider>(true))
          collider->SetEnabled(enabled);
}

// Pairs tiles from the front of the list with random, still unused ones from its last half, so a
// tile is swapped at most once. Nine tiles give a pool of four: tiles 0 to 3 trade with tiles 5 to
// 8 in random order, and tile 4 stays. With two or more tiles at least one pair is swapped, so a
// board that was in order does not come out solved.
void JigPuzzleController::Shuffle() {
  _isShuffling = true;
  float speed = AnimationSpeed;
  // Applies to the steps glides take inside this call; later steps use the value restored at the
  // end.
  AnimationSpeed = 10;
  SetCollidersEnabled(false);
  std::vector<pt::GameObject*> tiles;
  for (auto& row : _pieceInstances)
    for (auto& tile : row)
      if (tile) tiles.push_back(tile.Get());
  size_t n = tiles.size();
  std::vector<pt::GameObject*> pool(tiles.end() - static_cast<std::ptrdiff_t>(n / 2), tiles.end());
  pt::Random& random = GetEngine().GetRandom();
  for (size_t i = 0; !pool.empty(); ++i) {
    size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())));
    pt::GameObject& a = *tiles[i];
    pt::GameObject& b = *pool[pick];
    std::string name = a.Name();
    a.SetName(b.Name());
    b.SetName(name);
    // The names have already changed while the tiles have yet to move. No two pairs share a tile,
    // so both positions read here are still resting places.
    InterchangePieces(a, b.GetTransform().LocalPosition(), b, a.GetTransform().LocalPosition());
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  SetCollidersEnabled(true);
  AnimationSpeed = speed;
  _isShuffling = false;
}

void JigPuzzleController::InterchangePieces(pt::GameObject& piece1, const pt::Vec3& target1,
                                            pt::GameObject& piece2, const pt::Vec3& target2) {
  // Both targets are read before either tile moves.
  pt::Vec3 to1 = target1, to2 = target2;
  StartMove(piece1, to1, nullptr);
  // Only the second glide reports, so a swap calls AfterMove once. The first tile may still be
  // under way then, which does not disturb the solved test, as that looks at names and not
  // positions.
  StartMove(piece2, to2, [this] { AfterMove(); });
}

void JigPuzzleController::StartMove(pt::GameObject& piece, const pt::Vec3& target,
                                    std::function<void()> callback) {
  // Finished handles are dropped here, so the list does not grow with the number of swaps.
  std::erase_if(moves_, [](const pt::RoutineHandle& h) { return !h.IsRunning(); });
  moves_.push_back(StartCoroutine(MovePieceToPosition(&piece, target, std::move(callback))));
}

// The target is taken by value because the coroutine outlives the caller's variables. The piece is
// a handle tested at each step: if the tile is gone the loop ends, and the count and the callback
// are still settled.
pt::Routine JigPuzzleController::MovePieceToPosition(pt::Handle<pt::GameObject> piece,
                                                     pt::Vec3 target,
                                                     std::function<void()> callback) {
  ++runningMoves_;
  _piecePickingAllowed = false;
  pt::Vec3 velocity(0);
  const float noLimit = std::numeric_limits<float>::infinity();
  // The loop stops within kArriveDistance and the line after it snaps the tile the rest of the
  // way. A tile that is already this close takes no step at all.
  while (piece && glm::distance(piece->GetTransform().LocalPosition(), target) > kArriveDistance) {
    pt::Transform& t = piece->GetTransform();
    // AnimationSpeed is read at every step: a shuffle's first step glides with its own.
    t.SetLocalPosition(pt::math::SmoothDamp(t.LocalPosition(), target, velocity, AnimationSpeed,
                                            noLimit, GetEngine().GetTime().DeltaTime()));
    _piecePickingAllowed = false;
    co_await pt::WaitForFixedUpdate();
  }
  if (piece) piece->GetTransform().SetLocalPosition(target);
  // Comes before the callback: EndMove may open the board, and AfterMove has to be able to close
  // it again when this glide solved the puzzle.
  EndMove();
  if (callback) callback();
}

void JigPuzzleController::EndMove() {
  runningMoves_ = std::max(0, runningMoves_ - 1);
  // Only the last glide to end opens the board again, and never a finished one.
  if (runningMoves_ == 0 && hasPicture_ && !solved_ && !_isTimeUp) _piecePickingAllowed = true;
}

// Runs once per finished swap, for the pairs of a shuffle too, and once for a tile that went back
// to its place.
void JigPuzzleController::AfterMove() {
  OnPieceMovementComplete.Invoke();
  if (!solved_ && IsPuzzleSolved()) {
    // Set before the event, so listeners find IsSolved() true. It also keeps glides that end later
    // from announcing the win again or reopening the board through EndMove.
    solved_ = true;
    _piecePickingAllowed = false;
    OnPuzzleSolved.Invoke();
    if (_audioManager) _audioManager->PlaySFXSound(PuzzleCompletionSound);
  } else if (!_isShuffling && !solved_) {
    if (_audioManager) _audioManager->PlaySFXSound(PieceSlide);
  }
}

// A stopped coroutine does not reach its EndMove, so the count is cleared by hand; a leftover
// would keep it from returning to zero and picking would stay closed.
void JigPuzzleController::StopMoves() {
  for (auto& move : moves_)
    if (move.IsRunning()) StopCoroutine(move);
  moves_.clear();
  runningMoves_ = 0;
}

// An empty board is not solved. A tile without a JigPieceController also makes the answer false,
// as there is nothing to compare its name with.
bool JigPuzzleController::IsPuzzleSolved() const {
  bool any = false;
  for (auto& row : _pieceInstances)
    for (auto& tile : row) {
      if (!tile) continue;
      const auto* piece = tile->GetComponent<JigPieceController>();
      if (!piece || tile->Name() != piece->OrigionalName) return false;
      any = true;
    }
  return any;
}

void JigPuzzleController::E_OnPuzzleSolved() {
  pt::Log::Warning("Puzzle is solved");
}

void JigPuzzleController::E_OnPieceMovementComplete() {
  pt::Log::Warning("Movement completed");
}

// The order matters. Glides stop first so that none drags a tile away after it is put home. Names
// and positions are restored before Shuffle, which reads both, and solved_ and _isTimeUp are
// cleared before it because EndMove tests them when the new glides end.
void JigPuzzleController::Reset() {
  StopMoves();
  DropHeldPiece();
  for (int r = 0; r < static_cast<int>(_pieceInstances.size()); ++r)
    for (int c = 0; c < static_cast<int>(_pieceInstances[r].size()); ++c) {
      pt::GameObject* tile = _pieceInstances[r][c].Get();
      if (!tile) continue;
      if (auto* piece = Piece(tile)) {
        tile->SetName(piece->OrigionalName);
        piece->UnHighLightPiece();
      }
      tile->GetTransform().SetLocalPosition(_piecePositions[r][c]);
    }
  solved_ = false;
  _isTimeUp = false;
  _currentNumberOfAttempts = 0;
  _currentTime = static_cast<float>(TimeToFinishInSeconds);
  if (!_pieceInstances.empty()) Shuffle();
  // Picking stays closed while the new shuffle glides; its last EndMove opens it.
  _piecePickingAllowed = hasPicture_ && runningMoves_ == 0;
  RefreshLabels();
}

// --- Every frame -------------------------------------------------------------------------------

JigPieceController* JigPuzzleController::Piece(pt::GameObject* piece) const {
  return piece ? piece->GetComponent<JigPieceController>() : nullptr;
}

void JigPuzzleController::RefreshLabels() {
  if (NumberOfAttemptsDisplay)
    NumberOfAttemptsDisplay->SetText(AttemptsText(_currentNumberOfAttempts));
  if (RemainingTimeDisplay) RemainingTimeDisplay->SetText(TimeText(_currentTime));
}

void JigPuzzleController::Update() {
  RefreshLabels();
  if (JigPieceController* held = Piece(_currentHoldingPiece.Get())) {
    held->IsCanColliding = true;
    if (held->IsCollidingWithPiece())
      if (JigPieceController* under = Piece(held->CollidingPiece())) under->HighLightPiece();
  }
  pt::Input& input = GetEngine().GetService<pt::Input>();
  if (input.GetMouseButtonDown(0) && _piecePickingAllowed) {
    // A press for which IsMouseOveCanvas is true ends the frame here, so it brings neither a pick
    // nor a countdown step.
    if (PlayerPrefsKey::IsMouseOveCanvas()) return;
    if (!_currentHoldingPiece) TryPickPiece();
  }
  // Asks only whether a tile is held, not whether picking is allowed, so a tile in hand when the
  // time runs out can still be let go.
  if (input.GetMouseButtonUp(0) && _currentHoldingPiece) ReleasePiece();
  if (_currentHoldingPiece) FollowPointer();
  CountDown();
}

void JigPuzzleController::TryPickPiece() {
  pt::Camera* camera = pt::Camera::Main(GetEngine());
  if (!camera) return;
  pt::Ray ray = camera->ScreenPointToRay(GetEngine().GetService<pt::Input>().MousePosition());
  pt::RaycastHit hit;
  // The tiles' boxes are triggers.
  if (!pt::Physics::Raycast(ray.origin, ray.direction, &hit, kPickDistance,
                            pt::LayerMask::GetMask("PlayerAni"),
                            pt::QueryTriggerInteraction::Collide))
    return;
  pt::GameObject& tile = hit.collider->GetGameObject();
  // ReleasePiece uses the tile's JigPieceController without testing it, so a hit that lacks one is
  // turned away here.
  if (tile.Name().find(PieceNamePrefix) == std::string::npos || !Piece(&tile)) return;
  _currentHoldingPiece = &tile;
  pt::Transform& t = tile.GetTransform();
  // Stored before the lift, so whichever tile later glides to this place lands at resting depth.
  _holdingPieceGrabPosition = t.LocalPosition();
  t.SetLocalPosition(_holdingPieceGrabPosition - pt::Vec3(0, 0, kLift));
}

void JigPuzzleController::ReleasePiece() {
  pt::GameObject& tile = *_currentHoldingPiece;
  JigPieceController& piece = *Piece(&tile);
  pt::Transform& t = tile.GetTransform();
  t.SetLocalPosition(t.LocalPosition() + pt::Vec3(0, 0, kLift));
  piece.IsCanColliding = false;
  pt::GameObject* other = piece.IsCollidingWithPiece() ? piece.CollidingPiece() : nullptr;
  // A board whose time ran out stays as it is: the tile only goes back.
  if (other && !_isTimeUp) {
    if (JigPieceController* under = Piece(other)) under->UnHighLightPiece();
    std::string name = tile.Name();
    tile.SetName(other->Name());
    other->SetName(name);
    // The other tile goes to the slot the held one came from, not to where the pointer let go.
    InterchangePieces(tile, other->GetTransform().LocalPosition(), *other,
                      _holdingPieceGrabPosition);
    ++_currentNumberOfAttempts;
  } else {
    StartMove(tile, _holdingPieceGrabPosition, [this] { AfterMove(); });
  }
  // The glides carry their own copies of the target, so clearing this does not affect them.
  _holdingPieceGrabPosition = pt::Vec3(0);
  piece.ClearHover();
  _currentHoldingPiece = nullptr;
}

// Lets go without moving the tile, because Reset, which calls this, puts the tiles home itself.
void JigPuzzleController::DropHeldPiece() {
  JigPieceController* piece = Piece(_currentHoldingPiece.Get());
  if (piece) {
    piece->IsCanColliding = false;
    piece->ClearHover();
  }
  _holdingPieceGrabPosition = pt::Vec3(0);
  _currentHoldingPiece = nullptr;
}

void JigPuzzleController::FollowPointer() {
  pt::Camera* camera = pt::Camera::Main(GetEngine());
  if (!camera) return;
  pt::Vec2 pointer = GetEngine().GetService<pt::Input>().MousePosition();
  pt::Vec3 world = camera->ScreenToWorldPoint(pt::Vec3(pointer, 0));
  pt::Transform& board = GetTransform();
  pt::Transform& t = _currentHoldingPiece->GetTransform();
  pt::Vec3 local = board.InverseTransformPoint(world);
  // Tile positions are board-local, hence the conversion above. Keeping z preserves the lift from
  // TryPickPiece.
  t.SetLocalPosition(pt::Vec3(local.x, local.y, t.LocalPosition().z));
}

// The clock stands still while picking is closed, so shuffles, glides and a solved board cost no
// time. It keeps running while a tile is held.
void JigPuzzleController::CountDown() {
  if (_isTimeUp || !_piecePickingAllowed) return;
  _currentTime -= GetEngine().GetTime().DeltaTime();
  if (_currentTime > 0) return;
  // A step can overshoot: 0.01 s left minus a 0.016 s frame gives -0.006, which becomes 0. The
  // flags below are set before the event, so listeners find the board closed.
  _currentTime = 0;
  _isTimeUp = true;
  _piecePickingAllowed = false;
  OnTimeUp.Invoke();
  if (_audioManager) _audioManager->PlaySFXSound(TimeUpSound);
  // Update wrote the labels before this step, so zero is shown now and not a frame later.
  RefreshLabels();
}
