#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/TextMesh.h"
#include "game/world/BombUI.h"
#include "packages/camera_rig/CameraAim.h"
#include "packages/camera_rig/CameraFollow.h"
#include "packages/camera_rig/StateDrivenCamera.h"
#include "packages/camera_rig/VirtualCamera.h"

// A time bomb counting down from three minutes on its own clock. When the dog walks up to it
// the camera swings over the bomb, the touch controls go off and the bomb panel opens with its
// wires; the right wire defuses it, a wrong one or the end of the time blows it up. Either way
// the camera and the controls go back to the dog and the quest hears the outcome (entry 0
// defused, entry 1 exploded).
class BombControl : public pt::Component {
 public:
  static constexpr int kWarningSeconds = 30;     // the red light from here on
  static constexpr double kExplosionLife = 4.0;  // seconds the explosion stays
  static constexpr const char* kFollowCamera = "CameraDrivenFollow";
  static constexpr const char* kSmallFollowCamera = "CameraDrivenSmallFollow";
  static constexpr const char* kCanvas = "Canvas";
  static constexpr const char* kPanel = "Panel_Bomb";
  static inline const pt::Vec3 kCloseFollowOffset{0, 3, 0.5f};  // above and a little ahead

  std::string ExplosionTemplate;
  pt::Handle<pt::TextMesh> TimeMesh;
  int BombTime = 180;  // seconds left
  pt::Handle<pt::Animator> RedLight;
  pt::Handle<pt::StateDrivenCamera> StateCamera;
  pt::Handle<pt::VirtualCamera> VirtualCamera;
  pt::Handle<pt::CameraAim> CineCom;
  pt::Handle<pt::CameraFollow> CineTran;
  pt::Handle<pt::GameObject> BombUIObj;
  pt::Handle<BombUI> BombUISet;
  pt::Vec3 m_TrackedObjectOffset{0};
  pt::Vec3 m_FollowOffset{0};
  pt::Handle<pt::Transform> PlayerTrans;
  // Played through the bomb's own source: each second, and once when it is defused.
  pt::AudioClipPtr TickClip;
  pt::AudioClipPtr DefusedClip;

  static void Reflect(pt::TypeBuilder<BombControl>& t);

  // "02:59" for 179 seconds, "00:09" for 9; never below "00:00".
  static std::string ClockText(int seconds);

  void Start() override;
  void OnTriggerEnter(pt::Collider& other) override;

  // The clock's tick, every second from the scene's start.
  void SetTime();
  void SetBombState(bool isExplosion);

  bool InCloseView() const { return closeView_; }

 private:
  void FindRig();
  void SaveRig();
  void RestoreCamera();
  void Play(const pt::AudioClipPtr& clip);

  pt::Handle<pt::Component> playerAnimator_;  // the rig's animated target before the close view
  bool closeView_ = false;
};
