/*
 * Drags a frisbee with the first finger and then flies it by hand-written motion. Update passes
 * the touch phases on: TouchBegin stores where finger and frisbee were, TouchMove picks the
 * frisbee up and places it relative to those two points, and TouchEnd starts the flight if it was
 * picked up. While is_flay is set, CheckFrisbeeFlay moves it one step a frame until it is back at
 * distance_y. The remaining methods serve a fetching dog, which finds the frisbee through the
 * static instance.
 */
#include "game/world/ToyFrisbee.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/state/AudioManager.h"

PT_REGISTER_COMPONENT(ToyFrisbee);

void ToyFrisbee::Reflect(pt::TypeBuilder<ToyFrisbee>& t) {
  using C = ToyFrisbee;
  t.Field("dogfrisbee", &C::dogfrisbee)
      .Field("floor", &C::floor)
      .Field("snap_position", &C::snap_position)
      .Field("begin", &C::begin)
      .Field("is_move_frisbee", &C::is_move_frisbee)
      .Field("toy_begin_pos", &C::toy_begin_pos)
      .Field("is_flay", &C::is_flay)
      .Field("begin_flay_pos", &C::begin_flay_pos)
      .Field("frisbeeshoot", &C::frisbeeshoot)
      .Field("frisbeedown", &C::frisbeedown)
      .Field("is_top", &C::is_top)
      .Field("is_checktoget", &C::is_checktoget)
      .Field("_Toyposition", &C::_Toyposition)
      .Field("randomposition", &C::randomposition)
      .Method("FrisbeeBeginFlay", &C::FrisbeeBeginFlay)
      .Method("CheckFrisbeeFlay", &C::CheckFrisbeeFlay)
      .Method("GetFrisBeeEnd", &C::GetFrisBeeEnd);
}

void ToyFrisbee::Awake() {
  // The last frisbee to wake takes the slot, whichever held it before.
  instance = this;
}

void ToyFrisbee::OnDestroy() {
  // A newer frisbee may have taken over already.
  if (instance.Get() == this) instance.Reset();
}

void ToyFrisbee::Update() {
  // Touches come before the flight step, so a release and the first step of its flight fall in the
  // same frame.
  const pt::Input& input = GetEngine().GetService<pt::Input>();
  if (input.TouchCount() > 0) {
    const pt::Touch touch = input.GetTouch(0);
    const pt::Vec3 at(touch.position, 0);
    switch (touch.phase) {
      case pt::TouchPhase::Began:
        TouchBegin(at);
        break;
      case pt::TouchPhase::Moved:
        TouchMove(at);
        break;
      case pt::TouchPhase::Ended:
        TouchEnd(at);
        break;
      default:
        break;
    }
  }
  if (is_flay) CheckFrisbeeFlay();
}

void ToyFrisbee::TouchBegin(const pt::Vec3& begin_position) {
  pt::Log::Info("------------TouchBegin--------------");
  begin = begin_position;
  // Both anchors are taken together: a drag is computed from them afresh on each move rather than
  // added up, so errors don't pile up.
  toy_begin_pos = GetTransform().Position();
}

void ToyFrisbee::TouchMove(const pt::Vec3& move) {
  pt::Log::Info("------------TouchMove--------------");
  if (pt::Camera* camera = pt::Camera::Main(GetEngine())) {
    // The ray that tests for a pick-up goes through the pointer position; the `move` argument only
    // places the frisbee afterwards.
    const pt::Vec2 pointer = GetEngine().GetService<pt::Input>().MousePosition();
    const pt::Ray ray = camera->ScreenPointToRay(pointer);
    pt::RaycastHit hit;
    // The player's dog, hidden while the game is on, may still stand where the frisbee lies.
    const uint32_t notTheDog = ~(1u << pt::LayerMask::NameToLayer("Player"));
    // The nearest solid hit must carry this object's name, and a frisbee in flight can't be picked
    // up. Once set, is_move_frisbee stays set until TouchEnd, so a fast finger may leave the
    // frisbee without dropping it.
    if (pt::Physics::Raycast(ray.origin, ray.direction, &hit, pt::Physics::kInfinity, notTheDog,
                             pt::QueryTriggerInteraction::Ignore) &&
        hit.collider && hit.collider->GetGameObject().Name() == GetGameObject().Name() && !is_flay)
      is_move_frisbee = true;
  }
  if (is_move_frisbee) {
    pt::Log::Info("------------TouchMove--------------");
    CheckMoveCollider(move);
  }
}

void ToyFrisbee::TouchEnd(const pt::Vec3& /*end*/) {
  pt::Log::Info("------------TouchEnd--------------");
  if (is_move_frisbee) FrisbeeBeginFlay();
  is_move_frisbee = false;
}

void ToyFrisbee::CheckMoveCollider(const pt::Vec3& move) {
  const pt::Application& app = GetEngine().App();
  // At least 1, because both sizes are divisors below.
  const float w = static_cast<float>(std::max(1, app.ScreenWidth()));
  const float h = static_cast<float>(std::max(1, app.ScreenHeight()));
  const float dx = move.x - begin.x;
  const float dy = move.y - begin.y;
  // The lift test uses the depth scale and the lift itself the height scale: a drag that
  // starts low on the screen pulls the frisbee towards the camera before it rises.
  snap_position.x = toy_begin_pos.x + (4 / w) * dx;
  // On a 1000 by 2000 screen, from a rest height of 0.05, a drag of dy = 500 tests 0.05 + 0.2 >
  // 0.05 and lifts to 0.05 + 0.84 = 0.89, while z drops by 0.2. With dy = -100 the test gives
  // 0.01, so the height stays at distance_y.
  snap_position.y = toy_begin_pos.y + (0.4f / w) * dy > distance_y
                        ? toy_begin_pos.y + (3.36f / h) * dy
                        : distance_y;
  snap_position.z = toy_begin_pos.z - (0.4f / w) * dy;
  GetTransform().SetPosition(snap_position);
}

void ToyFrisbee::FrisbeeBeginFlay() {
  // The release point sets both the top of the arc and the start of the distance to the second
  // sound, so it must be stored before the first flight step.
  begin_flay_pos = GetTransform().Position();
  is_flay = true;
  is_top = false;
  is_checktoget = true;
  Play(frisbeeshoot);
}

void ToyFrisbee::CheckFrisbeeFlay() {
  pt::Transform& t = GetTransform();
  const float dt = GetEngine().GetTime().DeltaTime();
  const pt::Vec3 p = t.Position();
  // Tested before the landing below, so the sound can still play in the frame that ends the
  // flight. Clearing is_checktoget limits it to once a throw.
  if (is_checktoget && glm::distance(begin_flay_pos, p) >= kSoundDistance) {
    is_checktoget = false;
    Play(frisbeedown);
  }
  // This looks at the height the previous step reached. Landing puts the frisbee at exactly
  // distance_y, whatever the last step overshot.
  if (p.y <= distance_y) {
    is_flay = false;
    t.SetPosition(pt::Vec3(p.x, distance_y, p.z));
    return;
  }
  snap_position = pt::Vec3(p.x, p.y, p.z + kForwardSpeed * dt);
  if (!is_top) {
    snap_position.y = p.y + kClimbSpeed * dt;
    // Released at 0.89, it turns at about 1.335: some 0.45 seconds of climb, then about 1.29
    // seconds down to 0.05, moving forward at the same speed throughout.
    if (snap_position.y > 1.5f * begin_flay_pos.y) is_top = true;
  } else {
    snap_position.y = p.y - kClimbSpeed * dt;
    // A floor without a box gives no far limit.
    const pt::BoxCollider* box = floor ? floor->GetComponent<pt::BoxCollider>() : nullptr;
    if (box) {
      const pt::Transform& ground = floor->GetTransform();
      // With the floor at z = 0, a box 10 long and a scale of 2, the limit is 0 + 10 + 5 = 15.
      const float limit =
          ground.Position().z + box->size.z * ground.LossyScale().z / 2 + kFarMargin;
      if (snap_position.z >= limit) {
        snap_position.z = limit;
        // A second helping of descent: held at the limit, the frisbee sinks twice as fast.
        snap_position.y -= kClimbSpeed * dt;
      }
    }
  }
  t.SetPosition(snap_position);
  t.Rotate(pt::Vec3(0, 1, 0), kSpinPerFrame, pt::Space::World);
}

pt::Vec3 ToyFrisbee::GetToyFrisbeePosition() {
  _Toyposition = GetTransform().Position();
  return _Toyposition;
}

bool ToyFrisbee::GetCanDiao() const {
  // Flight alone decides, so the answer turns true in the step that lands the frisbee.
  return !is_flay;
}

void ToyFrisbee::GetFrisBeeEnd() {
  if (dogfrisbee) dogfrisbee->SetActive(true);
  // The frisbee is moved out of sight rather than deactivated. The drop is relative, but
  // GetFirsBeeBackEnd sets an absolute height, so it needs no undoing.
  GetTransform().SetPosition(GetTransform().Position() - pt::Vec3(0, kHiddenDrop, 0));
}

void ToyFrisbee::GetFirsBeeBackEnd(const pt::Vec3& pos) {
  if (dogfrisbee) dogfrisbee->SetActive(false);
  GetTransform().SetPosition(pt::Vec3(pos.x, distance_y, pos.z));
}

// Finds the floor point seen at half the screen's width and an eighth of its height, for example
// pixel (540, 240) on a 1080 by 1920 screen. Without a camera, a floor or a hit on that floor it
// returns the world origin.
pt::Vec3 ToyFrisbee::GetBackPosition() {
  const pt::Application& app = GetEngine().App();
  randomposition = pt::Vec2(static_cast<float>(app.ScreenWidth() / 2),
                            static_cast<float>(app.ScreenHeight() / 8));
  pt::Camera* camera = pt::Camera::Main(GetEngine());
  if (!camera || !floor) return pt::Vec3(0);
  const pt::Ray ray = camera->ScreenPointToRay(randomposition);
  // The frisbee rests on that very spot and a dog may stand in the way: look past them.
  for (const pt::RaycastHit& hit :
       pt::Physics::RaycastAll(ray.origin, ray.direction, pt::Physics::kInfinity, pt::kAllLayers,
                               pt::QueryTriggerInteraction::Ignore))
    if (hit.collider && &hit.collider->GetGameObject() == floor.Get()) return hit.point;
  return pt::Vec3(0);
}

void ToyFrisbee::Play(const pt::AudioClipPtr& clip) const {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::main.Get()) audio->PlaySound(clip);
}
