/*
 * Plays background loops and occasional one-shot sounds, chosen by the zone the player stands in
 * and by whether it is night. Start prepares the mixer group and the one-shot source; after that
 * Update drives Step, which lists the wanted clips, moves each layer's level towards 1 or 0 and
 * counts down to the next shot. A layer is made when its clip is first wanted and then kept, so
 * later fades reuse it.
 */
#include "packages/ambience/AmbienceSequencer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "packages/ambience/AmbienceZone.h"

namespace pt {

PT_REGISTER_COMPONENT(AmbienceSequencer);

namespace {
bool Has(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}
}  // namespace

void AmbienceSequencer::Reflect(TypeBuilder<AmbienceSequencer>& t) {
  using A = AmbienceSequencer;
  t.Field("player", &A::player)
      .Field("sky", &A::sky)
      .Field("mixerGroup", &A::mixerGroup)
      .Field("volume", &A::volume)
      .Field("crossfadeSeconds", &A::crossfadeSeconds)
      .Field("oneShotMinSeconds", &A::oneShotMinSeconds)
      .Field("oneShotMaxSeconds", &A::oneShotMaxSeconds)
      .Field("nightLoops", &A::nightLoops)
      .Field("nightOneShots", &A::nightOneShots)
      .Field("dayOnlyLoops", &A::dayOnlyLoops)
      .Field("currentZone", &A::currentZone)
      .Method("SetPlayer", &A::SetPlayer);
}

// With null, Step finds no zone, so only the night sounds remain.
void AmbienceSequencer::SetPlayer(GameObject* object) {
  player = object;
}

void AmbienceSequencer::Start() {
  Engine& engine = GetEngine();
  if (!sky) sky = engine.FindObjectOfType<SkySystem>();
  // Must come before the sources are made, since each takes group_ once, at creation. A missing
  // group only warns.
  if (AudioMixerPtr mixer = engine.GetService<AudioSystem>().MainMixer())
    group_ = mixer->FindGroup(mixerGroup);
  if (!group_) Log::Warning("AmbienceSequencer: no mixer group '" + mixerGroup + "'");
  GameObject* shots = engine.CreateObject("OneShots", &GetTransform());
  auto* source = shots->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->outputAudioMixerGroup = group_;
  shots_ = source;
  ScheduleShot();
  started_ = true;
  // With a positive crossfade, a step of 0 leaves new layers silent but already loads their clips.
  Step(0);
}

AmbienceSequencer::Layer& AmbienceSequencer::LayerFor(const std::string& clip) {
  for (Layer& l : layers_)
    if (l.clip == clip) return l;
  Layer layer;
  layer.clip = clip;
  GameObject* o = GetEngine().CreateObject(clip, &GetTransform());
  auto* source = o->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = true;
  source->volume = 0;
  source->outputAudioMixerGroup = group_;
  source->clip = GetEngine().GetService<AudioSystem>().LoadClip(clip);
  layer.source = source;
  layers_.push_back(std::move(layer));
  return layers_.back();
}

// Only direct children are searched, in order, so the first match wins where zones overlap.
AmbienceZone* AmbienceSequencer::ZoneAt(const Vec3& point) const {
  for (Transform* child : GetTransform().Children()) {
    if (!child->GetGameObject().ActiveInHierarchy()) continue;
    if (AmbienceZone* zone = child->GetGameObject().GetComponent<AmbienceZone>())
      if (zone->IsEnabled() && zone->Contains(point)) return zone;
  }
  return nullptr;
}

// Without a sky it counts as day.
bool AmbienceSequencer::IsNight() const {
  return sky && sky->isNight;
}

float AmbienceSequencer::LayerLevel(const std::string& clip) const {
  for (const Layer& l : layers_)
    if (l.clip == clip) return l.level;
  return 0;
}

void AmbienceSequencer::Update() {
  Step(GetEngine().GetTime().UnscaledDeltaTime());
}

void AmbienceSequencer::Step(float dt) {
  if (!started_) return;
  AmbienceZone* zone = player ? ZoneAt(player->GetTransform().Position()) : nullptr;
  currentZone = zone ? zone->GetGameObject().Name() : "";
  const bool night = IsNight();

  // A clip listed by both the zone and nightLoops may appear twice; that is harmless, as LayerFor
  // reuses the layer and Has only tests membership.
  std::vector<std::string> wanted;
  if (zone)
    for (const std::string& clip : zone->loops)
      if (!(night && Has(dayOnlyLoops, clip))) wanted.push_back(clip);
  if (night) wanted.insert(wanted.end(), nightLoops.begin(), nightLoops.end());
  // Done before the loop below, so layers_ does not grow while it is being walked.
  for (const std::string& clip : wanted) LayerFor(clip);

  // The fade is linear: with crossfadeSeconds 4 and dt 0.02 the step is 0.005, so a full fade
  // takes 200 frames. A crossfade of 0 or less gives 1, a jump in one step.
  const float stepSize = crossfadeSeconds > 0 ? dt / crossfadeSeconds : 1.0f;
  for (Layer& l : layers_) {
    AudioSource* source = l.source.Get();
    if (!source) continue;
    const float target = Has(wanted, l.clip) ? 1.0f : 0.0f;
    l.level = l.level < target ? std::min(target, l.level + stepSize)
                               : std::max(target, l.level - stepSize);
    if (std::abs(l.level - target) < 1e-4f) l.level = target;  // sums of frame steps drift
    source->volume = l.level * volume;
    if (l.level > 0 && !source->IsPlaying()) {
      // A faded-out loop was paused and is resumed here; Play serves a layer that is new or was
      // stopped by OnDisable.
      if (source->IsPaused())
        source->UnPause();
      else
        source->Play();
    } else if (l.level <= 0 && source->IsPlaying() && !source->IsPaused()) {
      source->Pause();
    }
  }

  nextShot_ -= dt;
  // Night shots replace the zone's and need no zone. By day outside every zone nothing plays, but
  // the timer still restarts.
  if (nextShot_ <= 0) {
    if (night)
      PlayShot(nightOneShots);
    else if (zone)
      PlayShot(zone->oneShots);
    ScheduleShot();
  }
}

void AmbienceSequencer::ScheduleShot() {
  // A maximum below the minimum is raised to it: 20 and 10 give the range 20 to 20.
  nextShot_ = GetEngine().GetRandom().Range(oneShotMinSeconds,
                                            std::max(oneShotMinSeconds, oneShotMaxSeconds));
}

void AmbienceSequencer::PlayShot(const std::vector<std::string>& choices) {
  AudioSource* source = shots_.Get();
  if (!source || choices.empty()) return;
  Random& random = GetEngine().GetRandom();
  // Used directly as an index, so this relies on the integer Range leaving out its upper bound.
  const std::string& clip = choices[random.Range(0, static_cast<int>(choices.size()))];
  AudioClipPtr c = GetEngine().GetService<AudioSystem>().LoadClip(clip);
  if (!c) return;
  // Somewhere off to one side, a little softer than the loops: it is far away.
  source->panStereo = random.Range(-0.8f, 0.8f);
  source->PlayOneShot(c, random.Range(0.45f, 0.8f) * volume);
  lastShot_ = clip;
}

// Levels drop to 0 with the stop, so a later Step fades the loops in afresh and does not jump to
// their old loudness.
void AmbienceSequencer::OnDisable() {
  for (Layer& l : layers_) {
    l.level = 0;
    if (AudioSource* s = l.source.Get()) s->Stop();
  }
}

}  // namespace pt
