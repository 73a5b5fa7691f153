/*
 * Runs a background load and a progress bar side by side. The LoadAsynchronously coroutine
 * publishes how far the bar should go in _fillTarget, and Update moves the bar there at its own
 * pace. The coroutine then waits for the bar to arrive before it fades and allows the switch, so
 * both must agree on BarValue, whichever of slider, image or plain number stands behind it.
 */
#include "game/state/LoadingSceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/state/PlayerPrefsKey.h"
#include "packages/fade/Fade.h"

PT_REGISTER_COMPONENT(LoadingSceneManager);

void LoadingSceneManager::Reflect(pt::TypeBuilder<LoadingSceneManager>& t) {
  t.Field("autoLoading", &LoadingSceneManager::autoLoading)
      .Field("Fader", &LoadingSceneManager::Fader)
      .Field("slider", &LoadingSceneManager::slider)
      .Field("LoadingProgressBar", &LoadingSceneManager::LoadingProgressBar)
      .Field("ProgressBarSpeed", &LoadingSceneManager::ProgressBarSpeed)
      .Field("ExitFadeDuration", &LoadingSceneManager::ExitFadeDuration)
      .Field("_fillTarget", &LoadingSceneManager::_fillTarget)
      .Method("LoadAsynchronously", &LoadingSceneManager::LoadAsynchronously)
      .Method("LoadingSetup", &LoadingSceneManager::LoadingSetup);
}

void LoadingSceneManager::Start() {
  // A time scale left by the scene before must not carry over into the loading screen.
  GetEngine().GetTime().SetTimeScale(1);
  if (autoLoading) StartCoroutine(LoadAsynchronously());
}

void LoadingSceneManager::Update() {
  if (!autoLoading) return;
  float step = ProgressBarSpeed * GetEngine().GetTime().DeltaTime();
  SetBarValue(Approach(BarValue(), _fillTarget, step));
}

// Landing exactly on `to` matters because LoadAsynchronously waits until the bar equals its
// target. From 0.98 towards 1 with a step of 0.03 the result is 1, not 1.01.
float LoadingSceneManager::Approach(float from, float to, float amount) {
  if (from < to) return std::min(from + amount, to);
  return std::max(from - amount, to);
}

pt::Image* LoadingSceneManager::BarImage() const {
  return LoadingProgressBar ? LoadingProgressBar->GetComponent<pt::Image>() : nullptr;
}

float LoadingSceneManager::BarValue() const {
  // The order of choice, slider, then image, then barlessValue_, has to match SetBarValue, or the
  // bar would be read from one place and written to another.
  if (slider) return slider->GetValue();
  if (pt::Image* bar = BarImage()) return bar->FillAmount();
  return barlessValue_;
}

void LoadingSceneManager::SetBarValue(float value) {
  if (slider)
    slider->SetValue(value);
  else if (pt::Image* bar = BarImage())
    bar->SetFillAmount(value);
  else
    barlessValue_ = value;
}

void LoadingSceneManager::LoadingSetup() {
  SetBarValue(0);
}

void LoadingSceneManager::FaderOn(bool state, float duration) {
  if (!Fader) return;
  // The fader's object may be inactive in the scene, so it is switched on before the fade starts.
  Fader->GetGameObject().SetActive(true);
  pt::Fade::Start(*Fader, duration, pt::Vec4(0, 0, 0, state ? 1.0f : 0.0f));
}

std::string LoadingSceneManager::Target() const {
  const std::string& wanted = PlayerPrefsKey::_sceneToLoad;
  // An empty name and a name unknown to the build are handled alike: both are logged and replaced
  // by the fallback.
  if (!wanted.empty() && GetEngine().Scenes().SceneExists(wanted)) return wanted;
  pt::Log::Error("LoadingSceneManager: '" + wanted + "' is not a scene of the build; loading '" +
                 kFallbackScene + "' instead");
  return kFallbackScene;
}

pt::Routine LoadingSceneManager::LoadAsynchronously() {
  LoadingSetup();

  pt::SceneManager& scenes = GetEngine().Scenes();
  // Kept as a copy, so the failure check at the end refers to the scene requested here even if
  // _sceneToLoad changes meanwhile.
  std::string target = Target();
  _asyncOperation = scenes.LoadSceneAsync(target);
  if (!_asyncOperation) co_return;  // not even the fallback exists: the screen stays
  // Holds the switch back until the bar is full and the fade has had its time.
  _asyncOperation->SetAllowSceneActivation(false);

  // From 0.9 on the load counts as ready, and the rest of the bar is filled by the target of 1
  // below. At ProgressBarSpeed 2 a full run from 0 takes about half a second.
  while (_asyncOperation->Progress() < 0.9f) {
    _fillTarget = _asyncOperation->Progress();
    co_await pt::NextFrame();
  }
  _fillTarget = 1;
  while (BarValue() != _fillTarget) co_await pt::NextFrame();

  FaderOn(true, ExitFadeDuration);
  co_await pt::WaitForSeconds(ExitFadeDuration);
  _asyncOperation->SetAllowSceneActivation(true);

  // A scene file that cannot be read only shows at the switch; the screen is black by then, so
  // opening the menu instead is the gentlest way on.
  co_await pt::NextFrame();
  // When the fallback itself failed, it is not requested a second time.
  if (_asyncOperation->Failed() && target != kFallbackScene) {
    pt::Log::Error("LoadingSceneManager: '" + target + "' cannot be loaded; opening '" +
                   kFallbackScene + "' instead");
    scenes.LoadScene(kFallbackScene);
  }
}
