#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace pt {

// The town's clock and sky. The hour runs on scaled game time (a whole day takes
// `dayLengthMinutes`), the scene's air and sky follow it through the render settings, the sun
// climbs and sets over the scene's own heading, and at night stars and a moon hang over the
// player. Whole hours, nightfall (20:00) and daybreak (7:00) are announced once each as they
// pass, also when the clock is set forward in a jump. The hour is kept under "SkyHour" when the
// game pauses, loses the focus or leaves the scene, and read back when the sky is created.
class SkySystem : public Component {
 public:
  static constexpr const char* kSaveKey = "SkyHour";
  static constexpr int kNightStarts = 20;
  static constexpr int kDayStarts = 7;

  float hour = 9;               // 0 up to 24
  float dayLengthMinutes = 24;  // real minutes of one whole day; 0 or less stops the clock
  bool isNight = false;         // the whole hour is outside 7..19
  Handle<GameObject> player;    // stars and moon follow it
  Handle<Light> sun;            // the scene's directional light (found among children if unset)
  int starCount = 220;
  float skyRadius = 62;  // inside the fog's start, so the stars stay sharp

  Event<int> onHourPassed;  // the new whole hour
  Event<> onNightBegan;
  Event<> onDayBegan;

  static void Reflect(TypeBuilder<SkySystem>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  // Moves the clock to `value` (wrapped into 0..24), forwards: every whole hour on the way is
  // announced, nightfall and daybreak among them.
  void SetHour(float value);
  // The whole hour, 0..23.
  int GetHour() const;
  void SetPlayer(GameObject* object);
  // Writes the hour under "SkyHour".
  void SaveHour() const;
  void SaveHourNow() { SaveHour(); }

  GameObject* Stars() const { return stars_.Get(); }
  GameObject* Moon() const { return moon_.Get(); }

  static bool IsNightHour(int wholeHour) {
    return wholeHour < kDayStarts || wholeHour >= kNightStarts;
  }

 private:
  void Advance(double hours);
  void ApplyLook();
  void BuildNightSky();

  Environment day_;
  bool haveDay_ = false;
  float sunHeading_ = 0, sunRoll_ = 0, sunIntensity_ = 1;
  bool haveSun_ = false;
  Handle<GameObject> stars_, moon_;
};

}  // namespace pt
