/*
 * Keeps one voice for the source's own clip and a list of voices for one-shots, and mixes them
 * when the audio system calls MixBlock. Enabling registers the source with that system; disabling
 * stops the voices and then unregisters it. A voice that is cut short is handed to the system's
 * FadeOut, so the source can forget it at once. One pause flag covers the clip and the one-shots
 * alike.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pt {
namespace {

// More overlapping one-shots than this on one source: the oldest gives way.
constexpr size_t kMaxOneShots = 16;

}  // namespace

// The system lists sources by raw pointer, so one destroyed while registered has to leave the list
// here. After OnDisable the pointer is null and nothing is left to do.
AudioSource::~AudioSource() {
  if (system_) system_->Unregister(*this);
}

AudioSystem* AudioSource::System() {
  if (!system_) system_ = &GetEngine().GetService<AudioSystem>();
  return system_;
}

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource.") + what + ": cannot play a disabled audio source (" +
               GetGameObject().Path() + ")");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioSystem* system = System();
  // FadeOut takes the voice by value, so the reset below does not cut its tail short.
  if (playing_) system->FadeOut(voice_);
  playing_ = false;
  paused_ = false;
  // With no clip set, Play still ends the old clip and lifts a pause.
  if (!clip) return;
  voice_ = AudioVoice{};
  voice_.clip = clip;
  voice_.loop = loop;
  playing_ = true;
}

void AudioSource::Stop() {
  AudioSystem* system = system_ ? system_ : GetEngine().FindService<AudioSystem>();
  if (system) {
    if (playing_) system->FadeOut(voice_);
    for (AudioVoice& v : oneShots_) system->FadeOut(v);
  }
  playing_ = false;
  paused_ = false;
  voice_ = AudioVoice{};
  oneShots_.clear();
}

void AudioSource::Pause() {
  // On an idle source the flag stays false. It matters because PlayOneShot does not clear it: a
  // one-shot added to a paused source waits for UnPause.
  paused_ = playing_ || !oneShots_.empty();
}

void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource.PlayOneShot was called with no clip (" + GetGameObject().Path() +
                 ")");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  AudioSystem* system = System();
  if (oneShots_.size() >= kMaxOneShots) {
    system->FadeOut(oneShots_.front());
    oneShots_.erase(oneShots_.begin());
  }
  AudioVoice v;
  v.clip = oneShot;
  // A negative or non-finite scale becomes 0, so the one-shot runs its length silently.
  v.scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  oneShots_.push_back(std::move(v));
}

std::vector<AudioClipPtr> AudioSource::OneShotClips() const {
  std::vector<AudioClipPtr> out;
  for (const AudioVoice& v : oneShots_)
    if (!v.Ended()) out.push_back(v.clip);
  return out;
}

bool AudioSource::IsPlaying() const {
  if (paused_) return false;
  // Giving the source another clip makes the first half false at once, before MixBlock drops the
  // old voice. MixBlock also removes ended one-shots, so a non-empty list is enough for the second
  // half.
  return (playing_ && voice_.clip == clip && !voice_.Ended()) || !oneShots_.empty();
}

float AudioSource::Time() const {
  if (!playing_ || !voice_.clip) return 0.0f;
  return static_cast<float>(static_cast<double>(voice_.position) / AudioClip::kSampleRate);
}

void AudioSource::SetTime(float seconds) {
  // Ignored while the clip is not under way, so a start position cannot be set ahead of Play,
  // which begins with a fresh voice.
  if (!playing_ || !voice_.clip || !std::isfinite(seconds)) return;
  double frame = std::max(0.0, static_cast<double>(seconds) * AudioClip::kSampleRate);
  voice_.position = std::min(static_cast<size_t>(frame), voice_.clip->Frames());
}

void AudioSource::MixBlock(float* out, size_t frames, float left, float right) {
  if (paused_) return;
  // A new clip given to a playing source stops the old one.
  if (playing_ && voice_.clip != clip) {
    System()->FadeOut(voice_);
    playing_ = false;
    voice_ = AudioVoice{};
  }
  if (playing_) {
    voice_.loop = loop;
    if (!MixVoice(voice_, out, frames, left, right)) playing_ = false;
  }
  for (AudioVoice& v : oneShots_) MixVoice(v, out, frames, left, right);
  // Removed after mixing, so a one-shot that ends inside this block has already added its last
  // samples.
  std::erase_if(oneShots_, [](const AudioVoice& v) { return v.Ended(); });
}

void AudioSource::OnEnable() {
  System()->Register(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Stop comes first because it uses system_ to fade the voices out.
  Stop();
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

void AudioSource::DumpState(nlohmann::json& entry) const {
  entry["isPlaying"] = IsPlaying();
  entry["time"] = Time();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("panStereo", &AudioSource::panStereo)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("rolloffMode", &AudioSource::rolloffMode)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("SetVolume", &AudioSource::SetVolume)
      .Method("SetMute", &AudioSource::SetMute)
      .Method("SetLoop", &AudioSource::SetLoop);
}

PT_REGISTER_COMPONENT(AudioSource);

}  // namespace pt
