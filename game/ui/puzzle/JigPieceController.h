#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class JigPuzzleController;

// One tile of the jigsaw board. While it is dragged it notices which other tile it is over
// (its trigger meets that tile's "PieceReplacement" child) and tints that tile green.
class JigPieceController : public pt::Component {
 public:
  pt::Handle<JigPuzzleController> JigPuzzleControllerInstance;
  std::string OrigionalName = "Piece";
  bool _isStartupCollision = true;
  pt::Handle<pt::GameObject> _collidingPieceInstance;
  bool IsCanColliding = false;

  static constexpr double kStartupSeconds = 2.0;

  static void Reflect(pt::TypeBuilder<JigPieceController>& t);

  void Start() override;
  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

  bool IsCollidingWithPiece() const { return isCollidingWithPiece_; }
  // The tile this one is over, or null.
  pt::GameObject* CollidingPiece() const { return _collidingPieceInstance.Get(); }
  // Forgets the tile it was over (white again) and leaves the hover state.
  void ClearHover();

  // "_Color" of the tile's own material: green while another tile hovers over it.
  void HighLightPiece();
  void UnHighLightPiece();
  void EndStartupCollision() { _isStartupCollision = false; }

  // "PieceReplacement" in any letter case.
  static bool IsReplacementName(const std::string& name);

 private:
  static void SetTint(pt::GameObject* piece, const pt::Vec4& colour);
  bool isCollidingWithPiece_ = false;
};
