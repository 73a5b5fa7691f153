#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "packages/sky/SkySystem.h"

namespace pt {

class AmbienceZone;

// The town's background sound. Each frame it finds the zone that holds the player (its
// `AmbienceZone` children, in order) and crossfades to that zone's loops; at night the night
// layer joins and the loops that belong to the day fall silent. Now and then (8 to 20 s apart)
// it drops in one of the zone's one-shots, somewhere to the left or right. Everything plays 2D
// on the mixer group "Master/SFX/Ambience", on the unscaled clock, so a paused game keeps its
// air. A loop is loaded the first time it is wanted (a synthesized one is rendered once per
// install, then read from the sound cache).
class AmbienceSequencer : public Component {
 public:
  Handle<GameObject> player;
  Handle<SkySystem> sky;  // the scene's sky when unset
  std::string mixerGroup = "Master/SFX/Ambience";
  float volume = 0.8f;
  float crossfadeSeconds = 2;
  float oneShotMinSeconds = 8, oneShotMaxSeconds = 20;
  std::vector<std::string> nightLoops{"Ambience/Night"};
  std::vector<std::string> nightOneShots{"Ambience/Owl"};
  std::vector<std::string> dayOnlyLoops{"Ambience/Birds"};  // birds sleep at night

  std::string currentZone;  // name of the zone heard now; "" outside every zone (read only)

  static void Reflect(TypeBuilder<AmbienceSequencer>& t);
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void SetPlayer(GameObject* object);
  // The zone that holds `point`: the first child zone, in order, that contains it.
  AmbienceZone* ZoneAt(const Vec3& point) const;
  bool IsNight() const;
  // The level (0..1, before `volume`) the loop is fading to or sitting at; 0 for unknown loops.
  float LayerLevel(const std::string& clip) const;
  // Seconds until the next one-shot.
  float NextOneShotIn() const { return nextShot_; }
  const std::string& LastOneShot() const { return lastShot_; }

 private:
  struct Layer {
    std::string clip;
    Handle<AudioSource> source;
    float level = 0;
  };
  Layer& LayerFor(const std::string& clip);
  void Step(float dt);
  void ScheduleShot();
  void PlayShot(const std::vector<std::string>& choices);

  std::vector<Layer> layers_;
  Handle<AudioSource> shots_;
  AudioMixerGroupPtr group_;
  float nextShot_ = 0;
  std::string lastShot_;
  bool started_ = false;
};

}  // namespace pt
