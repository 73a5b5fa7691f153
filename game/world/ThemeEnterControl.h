#pragma once
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerMoveController.h"

// An attraction the dog enters (a carousel, a swing ride): while inside, the dog is hidden and
// stands still, the scene's main camera is off and the attraction's own camera, sounds and
// animation run; the HUD's enter button brings it in, the attraction's exit button (or the end
// of its clip, with `IsAutoExit`) lets it out a second later.
class ThemeEnterControl : public pt::Component {
 public:
  static constexpr double kExitDelay = 1.0;  // seconds from the exit button to leaving

  bool IsAutoExit = false;             // leave by itself when the default clip ends
  bool IsHideControl = true;           // also switch off the touch controls while inside
  bool IsPlay = false;                 // the dog is inside
  pt::Handle<pt::Animation> AniSet;    // the attraction's own motion (optional)
  pt::Handle<pt::Animator> ButtonAni;  // the exit button's press (optional)
  pt::Handle<pt::GameObject> Sounds;
  pt::Handle<pt::GameObject> PlayCamera;
  pt::Handle<pt::Camera> MainCamera;         // remembered on entering
  pt::Handle<PlayerMoveController> MoveSet;  // the dog, found on trigger entry

  static void Reflect(pt::TypeBuilder<ThemeEnterControl>& t);

  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

  void Enter();
  void Exit();
  // The leaving itself, a second after `Exit` (nothing unless inside).
  void DelayExit();

 private:
  void Replay();
  bool IsOwnCamera(const pt::Camera& camera) const;
  bool warnedNoClip_ = false;
};
