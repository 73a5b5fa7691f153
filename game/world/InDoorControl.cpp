/*
 * Runs an activity spot as a timed state. Entering the trigger offers the HUD button, StartAction
 * raises IsPlay and schedules ExitAction, and ExitAction clears IsPlay when the time is up. IsPlay
 * holds back the button on entry but does not block StartAction, so a second start simply renews
 * the timer.
 */
#include "game/world/InDoorControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerHud.h"
#include "game/world/QuestSignal.h"

PT_REGISTER_COMPONENT(InDoorControl);

void InDoorControl::Reflect(pt::TypeBuilder<InDoorControl>& t) {
  using C = InDoorControl;
  t.Field("IsPlay", &C::IsPlay)
      .Field("ActionName", &C::ActionName)
      .Field("AniSet", &C::AniSet)
      .Field("actionTime", &C::actionTime)
      .Field("PitchingMachine", &C::PitchingMachine)
      .Field("canControl", &C::canControl)
      .Method("StartAction", &C::StartAction)
      .Method("ExitAction", &C::ExitAction)
      .Method("ExitAction1", &C::ExitAction1);
}

void InDoorControl::OnTriggerEnter(pt::Collider& other) {
  if (IsPlay || !other.GetGameObject().CompareTag("Player")) return;
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->ShowIndoorButton(this);
}

// Leaving hides the button whether or not the activity is running, unlike entry, which tests
// IsPlay first.
void InDoorControl::OnTriggerExit(pt::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->HideInDoorButton();
}

// Reads canControl at both the start and the end, so it must not change in between: set halfway
// through, it would leave the panel hidden.
void InDoorControl::SetInputPanel(bool shown) {
  if (canControl) return;
  if (PlayerHud* hud = PlayerHud::main.Get())
    if (pt::GameObject* panel = hud->InputPanel()) panel->SetActive(shown);
}

void InDoorControl::StartAction() {
  IsPlay = true;
  if (AniSet) AniSet->SetTrigger("Play");
  if (PitchingMachine) PitchingMachine->Pitch();
  QuestSignal::Send(GetGameObject(), 0);
  SetInputPanel(false);
  // Started again while running (the ball picked up, then dropped): the activity lasts from
  // the last start, rather than the first start's end cutting the second one short.
  CancelInvoke("ExitAction");
  Invoke("ExitAction", actionTime);
}

void InDoorControl::ExitAction() {
  IsPlay = false;
  SetInputPanel(true);
}

// The ExitAction scheduled by StartAction stays pending, so the input panel is not shown here but
// when that call comes.
void InDoorControl::ExitAction1() {
  IsPlay = false;
}
