#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

// A frisbee lying on the lawn: dragged with a finger it follows over the ground; let go, it
// flies forward (+z) along a scripted arc, climbing to half again its release height, then
// sinking to its resting height, spinning all the way. A fetching dog asks where it is and
// whether it may take it, swaps it for the copy in its mouth and puts it back.
class ToyFrisbee : public pt::Component {
 public:
  static inline pt::Handle<ToyFrisbee> instance;

  static constexpr float kForwardSpeed = 2;   // units a second along +z
  static constexpr float kClimbSpeed = 1;     // units a second up, then down
  static constexpr float kSpinPerFrame = 15;  // degrees about the vertical
  static constexpr float kSoundDistance = 2;  // from the release point to the second sound
  static constexpr float kFarMargin = 5;      // past the floor's far edge
  static constexpr float kHiddenDrop = 10;    // how far below the ground a taken frisbee waits

  pt::Handle<pt::GameObject> dogfrisbee;  // the copy shown in the dog's mouth
  pt::Handle<pt::GameObject> floor;       // the ground flown over (a box collider), optional
  pt::Vec3 snap_position{0};
  pt::Vec3 begin{0};  // pixels where the current touch began
  float distance_y = 0.05f;
  bool is_move_frisbee = false;
  pt::Vec3 toy_begin_pos{0};
  bool is_flay = false;
  pt::Vec3 begin_flay_pos{0};
  pt::AudioClipPtr frisbeeshoot;
  pt::AudioClipPtr frisbeedown;
  bool is_top = false;
  bool is_checktoget = true;
  pt::Vec3 _Toyposition{0};
  pt::Vec2 randomposition{0};

  static void Reflect(pt::TypeBuilder<ToyFrisbee>& t);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void TouchBegin(const pt::Vec3& begin_position);
  void TouchMove(const pt::Vec3& move);
  void TouchEnd(const pt::Vec3& end);
  void CheckMoveCollider(const pt::Vec3& move);
  void FrisbeeBeginFlay();
  void CheckFrisbeeFlay();

  pt::Vec3 GetToyFrisbeePosition();
  bool GetCanDiao() const;
  void GetFrisBeeEnd();
  void GetFirsBeeBackEnd(const pt::Vec3& pos);
  pt::Vec3 GetBackPosition();

 private:
  void Play(const pt::AudioClipPtr& clip) const;
};
