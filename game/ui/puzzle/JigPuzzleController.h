#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"

namespace pt {
class Camera;
class Image;
class Text;
}  // namespace pt
namespace Jigsaw {
class AudioManager;
}
class JigPieceController;

// The jigsaw board of "PuzzleGame": cuts the chosen picture into a grid of tiles, shuffles
// them, lets the player drag a tile onto another to swap the two, counts the swaps, runs a
// countdown, and reports a solved picture or the end of the time. It sits under the camera in
// the scene and leaves it at start, then places the camera over the tiles.
class JigPuzzleController : public pt::Component {
 public:
  pt::TextureRef PuzzleImage;
  pt::TextureRef BackgroundImage;
  float AnimationSpeed = 1.0f;  // smoothing time of a glide, seconds
  int TotalRows = 3;
  int TotalCols = 3;
  int TimeToFinishInSeconds = 60;
  pt::Handle<pt::Text> RemainingTimeDisplay;
  pt::Handle<pt::Text> NumberOfAttemptsDisplay;
  pt::Handle<pt::Image> PeekImage;
  pt::AudioClipPtr PieceSlide;
  pt::AudioClipPtr PuzzleCompletionSound;
  pt::AudioClipPtr TimeUpSound;
  pt::AudioClipPtr BackgroundMusic;
  pt::Event<> OnPieceMovementComplete;
  pt::Event<> OnPuzzleSolved;
  pt::Event<> OnTimeUp;

  static constexpr float PiecesSpacing = 0.01f;
  static constexpr float PieceWidthInWorld = 1.0f;
  static constexpr const char* PieceNamePrefix = "JigPiece";
  static constexpr const char* kTextureFolder = "PuzzleTexture/";
  static constexpr const char* kDefaultPicture = "1";
  static constexpr float kLift = 0.1f;            // a held tile comes this much towards the camera
  static constexpr float kArriveDistance = 0.2f;  // a glide ends this close to its target
  static constexpr float kPickDistance = 100.0f;

  std::vector<std::vector<pt::Handle<pt::GameObject>>> _pieceInstances;  // [row][column]
  std::vector<std::vector<pt::Vec3>> _piecePositions;                    // homes, board-local
  pt::Handle<pt::GameObject> _jigPuzzlePiece;
  int _currentNumberOfAttempts = 0;
  float _currentTime = 0;
  bool _isTimeUp = false;
  pt::Handle<pt::GameObject> _currentHoldingPiece;
  pt::Vec3 _holdingPieceGrabPosition{0};  // board-local
  pt::Handle<Jigsaw::AudioManager> _audioManager;
  bool _piecePickingAllowed = true;
  bool _isShuffling = false;

  static void Reflect(pt::TypeBuilder<JigPuzzleController>& t);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Every tile home with its own name, shuffled again; count and countdown start over.
  void Reset();
  bool IsPuzzleSolved() const;
  void E_OnPuzzleSolved();
  void E_OnPieceMovementComplete();

  static std::string ArrIndexToPieceName(int row, int col);
  // (row, column) read back from "JigPiece<row>_<column>"; (-1, -1) for any other name.
  static pt::Vec2 PieceNameToArrIndex(const std::string& name);

  // False when neither the chosen picture nor the default one could be cut: no tiles.
  bool HasPicture() const { return hasPicture_; }
  // Glides still running (shuffle, swap or a tile going back).
  int RunningMoves() const { return runningMoves_; }
  bool IsSolved() const { return solved_; }
  // The laid-out labels' texts: "007", "0 : 5".
  static std::string AttemptsText(int attempts);
  static std::string TimeText(float seconds);

 private:
  void LoadPicture();
  void BuildBoard();
  void PlaceCamera(pt::Camera& camera, float boardWidth, float boardHeight);
  void PlaceBackdrop(pt::Camera& camera);
  void Shuffle();
  void SetCollidersEnabled(bool enabled);
  void InterchangePieces(pt::GameObject& piece1, const pt::Vec3& target1, pt::GameObject& piece2,
                         const pt::Vec3& target2);
  void StartMove(pt::GameObject& piece, const pt::Vec3& target, std::function<void()> callback);
  pt::Routine MovePieceToPosition(pt::Handle<pt::GameObject> piece, pt::Vec3 target,
                                  std::function<void()> callback);
  void EndMove();
  void AfterMove();
  void StopMoves();
  void RefreshLabels();
  void TryPickPiece();
  void ReleasePiece();
  void DropHeldPiece();
  void FollowPointer();
  void CountDown();
  JigPieceController* Piece(pt::GameObject* piece) const;

  bool hasPicture_ = false;
  bool solved_ = false;
  int runningMoves_ = 0;
  std::vector<pt::RoutineHandle> moves_;
};
