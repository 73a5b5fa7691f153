#include "game/world/ThemeEnterControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerHud.h"
#include "game/state/AudioManager.h"
#include "game/world/DogLookup.h"
#include "game/world/QuestSignal.h"

PT_REGISTER_COMPONENT(ThemeEnterControl);

void ThemeEnterControl::Reflect(pt::TypeBuilder<ThemeEnterControl>& t) {
  using C = ThemeEnterControl;
  t.Field("IsAutoExit", &C::IsAutoExit)
      .Field("IsHideControl", &C::IsHideControl)
      .Field("IsPlay", &C::IsPlay)
      .Field("AniSet", &C::AniSet)
      .Field("ButtonAni", &C::ButtonAni)
      .Field("Sounds", &C::Sounds)
      .Field("PlayCamera", &C::PlayCamera)
      .Field("MainCamera", &C::MainCamera)
      .Field("MoveSet", &C::MoveSet)
      .Method("Enter", &C::Enter)
      .Method("Exit", &C::Exit)
      .Method("DelayExit", &C::DelayExit);
}

void ThemeEnterControl::OnTriggerEnter(pt::Collider& other) {
  if (IsPlay) return;
  PlayerMoveController* dog = DogLookup::FromCollider(other);
  if (!dog) return;
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->ShowEnterButton(this);
  MoveSet = dog;
}

void ThemeEnterControl::OnTriggerExit(pt::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->HideEnterButton();
}

void ThemeEnterControl::Replay() {
  if (pt::Animation* clip = AniSet.Get()) {
    clip->Stop();  // back to the start, so Play begins there
    clip->Play();
  }
}

bool ThemeEnterControl::IsOwnCamera(const pt::Camera& camera) const {
  return PlayCamera && camera.GetTransform().IsChildOf(&PlayCamera->GetTransform());
}

void ThemeEnterControl::Enter() {
  IsPlay = true;
  // The town's camera, taken before the attraction's own (which may be tagged "MainCamera" too,
  // for its touch rays) comes on. A second Enter while inside finds the main camera already
  // off: keep the one remembered.
  if (pt::Camera* main = pt::Camera::Main(GetEngine()); main && !IsOwnCamera(*main))
    MainCamera = main;
  if (Sounds) Sounds->SetActive(true);
  if (PlayCamera) PlayCamera->SetActive(true);
  Replay();
  if (MainCamera) MainCamera->SetEnabled(false);
  if (PlayerMoveController* dog = MoveSet.Get()) dog->Hide(IsHideControl);
  if (IsAutoExit) {
    if (AniSet) {
      Invoke("Exit", AniSet->Length());
    } else if (!warnedNoClip_) {
      // The ride's length is its clip's: without one the player leaves by the button.
      warnedNoClip_ = true;
      pt::Log::Warning("ThemeEnterControl (" + GetGameObject().Path() +
                       "): IsAutoExit without AniSet, no automatic exit");
    }
  }
  QuestSignal::Send(GetGameObject(), 0);
}

void ThemeEnterControl::Exit() {
  // A second press while the leaving is under way would later throw out a dog that has
  // entered again in the meantime.
  if (IsInvoking("DelayExit")) return;
  if (ButtonAni) ButtonAni->SetTrigger("Press");
  if (AudioManager* audio = AudioManager::main.Get()) audio->PlayButtonSound();
  Invoke("DelayExit", kExitDelay);
}

void ThemeEnterControl::DelayExit() {
  if (!IsPlay) return;
  IsPlay = false;
  CancelInvoke("Exit");  // left by the button before the ride ended
  if (Sounds) Sounds->SetActive(false);
  if (PlayCamera) PlayCamera->SetActive(false);
  Replay();
  if (MainCamera) MainCamera->SetEnabled(true);
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->ShowEnterButton(this);
  if (PlayerMoveController* dog = MoveSet.Get()) dog->Show();
}
