/*
 * Counts a bomb down, borrows the player's camera for a close view and settles the outcome. Start
 * finds the camera rig and panel, remembers the rig's settings and starts the one-second tick.
 * OnTriggerEnter points the rig at the bomb and opens the panel; from there either
 * BombUI::SelectLine or the clock running out leads to SetBombState, which stops the clock,
 * reports to the quest and hands camera and controls back. The saved settings must be the
 * player's, so they are taken before the rig is turned to the bomb.
 */
#include "game/world/BombControl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/world/QuestSignal.h"
#include "packages/input_device/InputDevice.h"

PT_REGISTER_COMPONENT(BombControl);

void BombControl::Reflect(pt::TypeBuilder<BombControl>& t) {
  using C = BombControl;
  t.Field("ExplosionTemplate", &C::ExplosionTemplate)
      .Field("TimeMesh", &C::TimeMesh)
      .Field("BombTime", &C::BombTime)
      .Field("RedLight", &C::RedLight)
      .Field("StateCamera", &C::StateCamera)
      .Field("VirtualCamera", &C::VirtualCamera)
      .Field("CineCom", &C::CineCom)
      .Field("CineTran", &C::CineTran)
      .Field("BombUIObj", &C::BombUIObj)
      .Field("BombUISet", &C::BombUISet)
      .Field("m_TrackedObjectOffset", &C::m_TrackedObjectOffset)
      .Field("m_FollowOffset", &C::m_FollowOffset)
      .Field("PlayerTrans", &C::PlayerTrans)
      .Field("TickClip", &C::TickClip)
      .Field("DefusedClip", &C::DefusedClip)
      .Method("SetTime", &C::SetTime)
      .Method("SetBombState", &C::SetBombState);
}

// Negative input counts as 0. For 125 seconds, 125 / 60 is 2 and 125 % 60 is 5, which needs the
// extra zero: "02:05".
std::string BombControl::ClockText(int seconds) {
  const int left = std::max(0, seconds);
  const int s = left % 60;
  return "0" + std::to_string(left / 60) + (s >= 10 ? ":" : ":0") + std::to_string(s);
}

// Tries the normal follow camera first, then the small one. Without a rig or a matching child
// camera the dependent handles become null, and later code skips those parts.
void BombControl::FindRig() {
  StateCamera = GetEngine().FindObjectOfType<pt::StateDrivenCamera>();
  VirtualCamera = nullptr;
  if (pt::StateDrivenCamera* rig = StateCamera.Get()) {
    VirtualCamera = rig->FindChildCamera(kFollowCamera);
    if (!VirtualCamera) VirtualCamera = rig->FindChildCamera(kSmallFollowCamera);
  }
  CineCom = VirtualCamera ? VirtualCamera->GetAimComponent() : nullptr;
  CineTran = VirtualCamera ? VirtualCamera->GetFollowComponent() : nullptr;
}

// Records what RestoreCamera will write back. Calling it while the rig follows the bomb would save
// the bomb as the player's target, and the camera would never return.
void BombControl::SaveRig() {
  pt::StateDrivenCamera* rig = StateCamera.Get();
  if (!rig) return;
  PlayerTrans = rig->GetFollow();
  playerAnimator_ = rig->GetAnimatedTarget();
  if (CineCom) m_TrackedObjectOffset = CineCom->m_TrackedObjectOffset;
  if (CineTran) m_FollowOffset = CineTran->m_FollowOffset;
}

void BombControl::Start() {
  FindRig();
  SaveRig();
  BombUIObj = nullptr;
  BombUISet = nullptr;
  if (pt::GameObject* canvas = GetEngine().FindObject(kCanvas)) {
    if (pt::Transform* panel = canvas->GetTransform().Find(kPanel)) {
      BombUIObj = &panel->GetGameObject();
      BombUISet = BombUIObj->GetComponent<BombUI>();
    }
  }
  if (!BombUIObj)
    pt::Log::Warning("BombControl (" + GetGameObject().Path() +
                     "): no Canvas/Panel_Bomb, so no close view of the bomb");
  // The first tick comes after one second, so a BombTime of 180 reaches 0 on the 180th tick.
  InvokeRepeating("SetTime", 1, 1);
}

void BombControl::SetTime() {
  --BombTime;
  const std::string text = ClockText(BombTime);
  if (TimeMesh) TimeMesh->SetText(text);
  Play(TickClip);
  // From 180, the light comes on at the 150th tick, with 30 left. The IsEnabled check keeps later
  // ticks from enabling it again.
  if (BombTime <= kWarningSeconds) {
    if (RedLight && !RedLight->IsEnabled()) RedLight->SetEnabled(true);
    // At or below zero: a bomb set up with no time left goes off at its first tick.
    if (BombTime <= 0) {
      // This cancels the repeating tick and closes the panel, so the return skips a text update
      // that no longer matters.
      SetBombState(true);
      return;
    }
  }
  if (BombUISet && BombUIObj && BombUIObj->ActiveSelf()) BombUISet->SetTime(text);
}

void BombControl::OnTriggerEnter(pt::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  // Without the panel there is no wire to cut: the controls would stay off for good.
  if (!BombUIObj) return;
  // Entering again during the close view must not save, since the rig then holds the bomb's
  // values.
  if (!closeView_) {
    // The spawner may have pointed (or swapped) the rig after this bomb started.
    if (!StateCamera || !StateCamera->IsActiveAndEnabled()) FindRig();
    // A rig already following this bomb is not saved either, for the same reason.
    if (StateCamera && StateCamera->GetFollow() != &GetTransform()) SaveRig();
  }
  closeView_ = true;
  if (pt::StateDrivenCamera* rig = StateCamera.Get()) {
    rig->SetFollow(&GetTransform());
    rig->SetLookAt(&GetTransform());
    // The rig's animated target becomes the red light's animator for the close view; the previous
    // one waits in playerAnimator_.
    rig->SetAnimatedTarget(RedLight.Get());
    if (CineCom) CineCom->m_TrackedObjectOffset = pt::Vec3(0);
    if (CineTran) CineTran->m_FollowOffset = kCloseFollowOffset;
  }
  pt::InputDevice::Active(GetEngine()).SetTouchControls(false);
  BombUIObj->SetActive(true);
  if (BombUISet) BombUISet->SetTime(ClockText(BombTime));
}

void BombControl::SetBombState(bool isExplosion) {
  // With no name given, this stops the pending calls of this component, the clock's tick among
  // them.
  CancelInvoke();
  if (isExplosion) {
    QuestSignal::Send(GetGameObject(), 1);
    if (!ExplosionTemplate.empty()) {
      if (pt::GameObject* boom = GetEngine().Instantiate(
              ExplosionTemplate, GetTransform().Position(), pt::Quat(1, 0, 0, 0)))
        GetEngine().Destroy(boom, kExplosionLife);
    }
  } else {
    QuestSignal::Send(GetGameObject(), 0);
    Play(DefusedClip);
  }
  // Both outcomes end here, also when time runs out with nobody near the bomb; the rig then gets
  // back the values saved in Start.
  RestoreCamera();
}

void BombControl::RestoreCamera() {
  if (pt::StateDrivenCamera* rig = StateCamera.Get()) {
    rig->SetLookAt(PlayerTrans.Get());
    rig->SetFollow(PlayerTrans.Get());
    rig->SetAnimatedTarget(playerAnimator_.Get());
    if (CineCom) CineCom->m_TrackedObjectOffset = m_TrackedObjectOffset;
    if (CineTran) CineTran->m_FollowOffset = m_FollowOffset;
  }
  closeView_ = false;
  pt::InputDevice::Active(GetEngine()).SetTouchControls(true);
  if (BombUIObj) BombUIObj->SetActive(false);
}

void BombControl::Play(const pt::AudioClipPtr& clip) {
  if (!clip) return;
  // The source is looked up on the bomb's own object at each play, and without one the sound is
  // skipped.
  if (pt::AudioSource* source = GetComponent<pt::AudioSource>()) source->PlayOneShot(clip);
}
