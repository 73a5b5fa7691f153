#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {
class AsyncOperation;
class CanvasGroup;
class Image;
class Slider;
}  // namespace pt

// The loading screen: loads the scene named by PlayerPrefsKey::_sceneToLoad in the background
// while a progress bar fills, fades the screen to black and switches to it. The bar moves at a
// fixed speed, so even an instant load shows it filling.
class LoadingSceneManager : public pt::Component {
 public:
  // The scene opened instead when the requested one is not in the build or cannot be read.
  static constexpr const char* kFallbackScene = "GameScene";

  // Off: the screen stays as it is (no loading, no bar movement).
  bool autoLoading = true;
  // Full-screen image faded to black before the switch; may be unset (no fade, same wait).
  pt::Handle<pt::Image> Fader;
  // The bar, when it is a slider.
  pt::Handle<pt::Slider> slider;
  // The bar's container; without a slider, the image on its object is the bar (fill amount).
  pt::Handle<pt::CanvasGroup> LoadingProgressBar;
  float ProgressBarSpeed = 2.0f;  // bar units (0..1) per second
  float ExitFadeDuration = 0.2f;  // seconds of the fade to black, and of the wait before the switch

  std::shared_ptr<pt::AsyncOperation> _asyncOperation;
  float _fillTarget = 0;

  static void Reflect(pt::TypeBuilder<LoadingSceneManager>& t);

  void Start() override;
  void Update() override;
  // The loading routine: bar reset, background load, fill to full, fade, wait, switch.
  virtual pt::Routine LoadAsynchronously();
  // Sets the bar to 0.
  virtual void LoadingSetup();

  // `from` moved towards `to` by `amount`, landing exactly on `to` rather than past it.
  static float Approach(float from, float to, float amount);
  // Fades the fader to black (true) or clear (false) over `duration` seconds.
  void FaderOn(bool state, float duration);

  // The bar's value: the slider's, else the bar image's fill amount.
  float BarValue() const;
  void SetBarValue(float value);

 private:
  // The scene to load: _sceneToLoad, or the fallback when that names no build scene.
  std::string Target() const;
  pt::Image* BarImage() const;
  // Stands in for the bar when the screen has none, so the timing stays the same.
  float barlessValue_ = 0;
};
