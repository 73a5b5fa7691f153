#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

// The ball of the hoop game: follows a thrown ball through the ring's volumes and decides
// whether the throw scored (clean when it never touched the ring) or failed. Each outcome is
// reported once, through notifications shared by every ball, and the ball is ready for the
// next throw one frame later.
class BallControl : public pt::Component {
 public:
  // The ball's scene content: trigger names, trigger tags and collider tags it reacts to.
  static constexpr const char* kRingTrigger = "RingTrigger";
  static constexpr const char* kNetTrigger = "NetTrigger";
  static constexpr const char* kPlayZone = "PlayZone";
  static constexpr const char* kDeadZoneTag = "deadZone";
  static constexpr const char* kRingTag = "ring";
  static constexpr const char* kFloorTag = "floor";

  // Process-wide: a throw started, a goal (clean or not), a failed throw.
  static inline pt::Event<> OnThrow;
  static inline pt::Event<bool> OnGoal;
  static inline pt::Event<> OnFail;

  bool thrown = false;   // in flight after a throw
  bool floored = false;  // touched the floor once since the throw
  bool passed1 = false;  // came into the ring volume from above
  bool passed2 = false;  // reached the net volume
  bool failed = false;   // outcome of this throw, cleared the next frame
  bool goaled = false;
  bool clear = true;  // no ring contact during this throw
  pt::Handle<pt::GameObject> ring;
  pt::Handle<pt::AudioSource> audioSource;
  pt::Handle<pt::Rigidbody> thisRigidbody;
  std::vector<pt::AudioClipPtr> whoosh;

  static void Reflect(pt::TypeBuilder<BallControl>& t);

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;
  void OnTriggerStay(pt::Collider& other) override;
  void OnCollisionEnter(const pt::Collision& collision) override;

  void SetThrown();
  void SetGoaled();
  void SetFailed();
  void ResetBall();

 private:
  void PlayWhoosh();
};
