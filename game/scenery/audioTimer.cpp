/*
 * Schedules DelayPlay by the same name that Reflect registers, so the two strings have to stay
 * equal.
 */
#include "game/scenery/audioTimer.h"

PT_REGISTER_COMPONENT(audioTimer);

void audioTimer::Reflect(pt::TypeBuilder<audioTimer>& t) {
  t.Field("AudioFile", &audioTimer::AudioFile)
      .Field("StartTime", &audioTimer::StartTime)
      .Method("DelayPlay", &audioTimer::DelayPlay);
}

void audioTimer::OnEnable() {
  Invoke("DelayPlay", StartTime);
}

void audioTimer::OnDisable() {
  // Once the delay has run out there is nothing left to cancel.
  if (IsInvoking("DelayPlay")) CancelInvoke();
}

void audioTimer::DelayPlay() {
  if (pt::AudioSource* a = AudioFile.Get()) a->Play();
}
