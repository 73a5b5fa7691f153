/*
 * Tracks which other tile a jigsaw tile is over, using trigger events from the replacement child
 * that tiles carry. Enter events are ignored until the start-up period ends, by timer or by the
 * first exit while colliding is allowed. After that an enter records the child's parent as the
 * hovered tile, and the matching exit or ClearHover forgets it and turns it white.
 */
#include "game/ui/puzzle/JigPieceController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/ui/puzzle/JigPuzzleController.h"

PT_REGISTER_COMPONENT(JigPieceController);

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void JigPieceController::Reflect(pt::TypeBuilder<JigPieceController>& t) {
  t.Field("JigPuzzleControllerInstance", &JigPieceController::JigPuzzleControllerInstance)
      .Field("OrigionalName", &JigPieceController::OrigionalName)
      .Field("_isStartupCollision", &JigPieceController::_isStartupCollision)
      .Field("_collidingPieceInstance", &JigPieceController::_collidingPieceInstance)
      .Field("IsCanColliding", &JigPieceController::IsCanColliding)
      .Method("HighLightPiece", &JigPieceController::HighLightPiece)
      .Method("EndStartupCollision", &JigPieceController::EndStartupCollision);
}

bool JigPieceController::IsReplacementName(const std::string& name) {
  return Lower(name).find("piecereplacement") != std::string::npos;
}

void JigPieceController::Start() {
  // The method is invoked by name, so this string must stay the same as the one registered in
  // Reflect.
  Invoke("EndStartupCollision", kStartupSeconds);
}

void JigPieceController::SetTint(pt::GameObject* piece, const pt::Vec4& colour) {
  if (!piece) return;
  if (auto* renderer = piece->GetComponent<pt::Renderer>())
    renderer->GetMaterial().SetColor("_Color", colour);
}

void JigPieceController::HighLightPiece() {
  SetTint(&GetGameObject(), pt::Vec4(0, 1, 0, 1));
}

void JigPieceController::UnHighLightPiece() {
  SetTint(&GetGameObject(), pt::Vec4(1, 1, 1, 1));
}

// Also works with no tile recorded, since SetTint ignores null.
void JigPieceController::ClearHover() {
  SetTint(_collidingPieceInstance.Get(), pt::Vec4(1, 1, 1, 1));
  _collidingPieceInstance = nullptr;
  isCollidingWithPiece_ = false;
}

void JigPieceController::OnTriggerEnter(pt::Collider& other) {
  if (!IsCanColliding || _isStartupCollision) return;
  pt::GameObject& entered = other.GetGameObject();
  if (!IsReplacementName(entered.Name())) return;
  pt::Transform* parent = entered.GetTransform().Parent();
  // A tile's own replacement child must not count, or the tile would hover over itself.
  if (!parent || &parent->GetGameObject() == &GetGameObject()) return;
  // A new tile can be entered before the old one is left. The old one is whitened here, because
  // its later exit no longer matches the recorded tile. The new tile is only recorded, not tinted.
  SetTint(_collidingPieceInstance.Get(), pt::Vec4(1, 1, 1, 1));
  isCollidingWithPiece_ = true;
  _collidingPieceInstance = &parent->GetGameObject();
}

void JigPieceController::OnTriggerExit(pt::Collider& other) {
  if (!IsCanColliding) return;
  _isStartupCollision = false;
  pt::GameObject& left = other.GetGameObject();
  if (!IsReplacementName(left.Name())) return;
  pt::Transform* parent = left.GetTransform().Parent();
  pt::GameObject* over = _collidingPieceInstance.Get();
  if (!parent || !over) return;
  // Leaving tile A after entering B must not clear B, so the exit counts only if the names match.
  // This relies on tiles having names that differ by more than letter case.
  if (Lower(parent->GetGameObject().Name()) == Lower(over->Name())) ClearHover();
}
