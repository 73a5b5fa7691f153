/*
 * Turns the engine's clock into a number of samples in each audio phase and mixes the registered
 * sources, then the fading tails, into one block. That block passes the limiter and goes to both
 * the device and the capture. Sources and listeners are held as raw pointers, so they must
 * unregister before they are destroyed. A clip is sought among the live ones, then in the assets,
 * then in the render cache, and is otherwise rendered, at once or in the background. The field
 * readers at the end turn names in data into these shared clips, mixers and groups.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

// Rounds to the nearest frame, and times below zero give 0. Callers convert absolute times and
// subtract the results, so rounding errors do not add up from frame to frame.
int64_t FramesAt(double seconds) {
  return std::max<int64_t>(0, std::llround(seconds * AudioSystem::kSampleRate));
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), backgroundRenders_(!engine.ExactFrames()) {
  // Created part-way through a frame, the system still mixes that whole frame.
  const Time& time = engine.GetTime();
  // At time 2.0 with a delta of 0.02 this is 95040, so the mix at that time covers 960 frames.
  mixed_ = FramesAt(time.UnscaledTime() - time.UnscaledDeltaTime());
  hook_ = engine.AddPhaseHook(Phase::Audio, [this] { MixFrame(); });
  engine.AddStateSection("audio", [this] {
    nlohmann::json parameters = nlohmann::json::object();
    AudioMixerPtr mixer = MainMixer();
    for (const std::string& name : mixer->ExposedParameters()) {
      float db = 0;
      mixer->GetFloat(name, db);
      parameters[name] = db;
    }
    return nlohmann::json{{"mixer", mixer->Name()}, {"parameters", parameters}};
  });
}

AudioSystem::~AudioSystem() {
  // The hook captures this, so it goes before anything is torn down. A capture still running is
  // finished here, and its error is logged because there is no caller to return it to.
  engine_.RemovePhaseHook(hook_);
  std::string error;
  if (capture_.Active() && !capture_.Finish(error)) Log::Error(error);
  device_.Close();
}

// --- Output ------------------------------------------------------------------------------------

bool AudioSystem::OpenDevice(std::string& error) {
  return device_.Open(kSampleRate, error);
}

void AudioSystem::CloseDevice() {
  device_.Close();
}

bool AudioSystem::StartCapture(const std::string& path, std::string& error) {
  return capture_.Start(path, kSampleRate, error);
}

bool AudioSystem::FinishCapture(std::string& error) {
  return capture_.Finish(error);
}

// --- Resources ---------------------------------------------------------------------------------

std::string AudioSystem::SoundCacheFolder() const {
  return engine_.App().PersistentDataPath() + "/SoundCache/v" +
         std::to_string(SoundLibrary::kVersion);
}

void AudioSystem::RemoveOldSoundCaches() {
  if (oldCachesRemoved_) return;
  // Set before the work, so a folder that could not be deleted is not tried again in this run.
  oldCachesRemoved_ = true;
  // Renders of earlier versions are never played again; music runs to megabytes a loop.
  fs::path root = fs::path(SoundCacheFolder()).parent_path();
  std::string current = fs::path(SoundCacheFolder()).filename().string();
  std::error_code ec;
  // If the cache root does not exist yet, the error code form yields an empty range and the loop
  // does nothing.
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    std::string name = entry.path().filename().string();
    // Matches a "v" followed by digits alone: "v12" qualifies, while "v", "v1b" and "notes" do not
    // and are left in place.
    bool version = name.size() > 1 && name[0] == 'v' &&
                   name.find_first_not_of("0123456789", 1) == std::string::npos;
    if (version && name != current && entry.is_directory(ec)) {
      std::error_code removeError;
      fs::remove_all(entry.path(), removeError);
    }
  }
}

AudioClipPtr AudioSystem::LoadClip(const std::string& resourcePath, std::string& error) {
  auto cached = clips_.find(resourcePath);
  if (cached != clips_.end()) {
    // The map holds weak pointers. An expired entry is dropped and the clip is loaded again as if
    // it were new.
    if (AudioClipPtr live = cached->second.lock()) return live;
    clips_.erase(cached);
  }
  // Checked before the path is used to build file names. Cached paths have passed this test
  // already, so the lookup above can skip it.
  if (resourcePath.empty() || !Resources::IsSafeRelativePath(resourcePath)) {
    error = "bad sound resource path \"" + resourcePath + "\"";
    return nullptr;
  }
  AudioClipPtr clip;
  // A file the designers put in the assets wins over a synthesized sound of the same name.
  for (const char* ext : {".wav", ".ogg"}) {
    std::string file = engine_.App().AssetsPath() + "/audio/" + resourcePath + ext;
    if (!fs::is_regular_file(file)) continue;
    // A file that exists but fails to load ends the search with an error. It does not fall back to
    // the synthesized sound, so a broken asset gets noticed.
    clip = AudioClip::LoadFile(file, resourcePath, error);
    if (!clip) return nullptr;
    break;
  }
  if (!clip) {
    const SoundLibrary::Entry* entry = SoundLibrary::Find(resourcePath);
    if (!entry) {
      error = "no sound \"" + resourcePath + "\" (no file audio/" + resourcePath +
              ".wav or .ogg in the assets, and no synthesized sound of that name)";
      return nullptr;
    }
    std::string file = SoundCacheFolder() + "/" + resourcePath + ".wav";
    PcmData pcm;
    pcm.prefer16 = true;
    std::string cacheError;
    // A cached render that cannot be decoded counts as missing and is rendered again, which is why
    // cacheError goes no further.
    if (fs::is_regular_file(file) && DecodeAudioFile(file, pcm, cacheError)) {
      clip = AudioClip::FromPcm(resourcePath, std::move(pcm));
    } else if (backgroundRenders_) {
      // Rendered once per data folder, off the main thread: the clip plays once it is made.
      RemoveOldSoundCaches();
      auto pending = AudioClip::Pending(resourcePath);
      if (!renderer_) renderer_ = std::make_unique<SoundRenderer>();
      renderer_->Queue(pending, *entry, file);
      clip = pending;
    } else {
      RemoveOldSoundCaches();
      std::string warning;
      // Here the caller waits for the render. A warning still leaves a usable clip, whereas a
      // failure returns null with error filled.
      if (!RenderSoundToCache(*entry, file, pcm, warning, error)) return nullptr;
      if (!warning.empty()) Log::Warning(warning);
      clip = AudioClip::FromPcm(resourcePath, std::move(pcm));
    }
  }
  // Pending clips are stored too, so a second request made while the first clip is still held
  // shares it and queues no second render.
  clips_[resourcePath] = clip;
  return clip;
}

AudioClipPtr AudioSystem::LoadClip(const std::string& resourcePath) {
  std::string error;
  AudioClipPtr clip = LoadClip(resourcePath, error);
  if (!clip) Log::Error(error);
  return clip;
}

AudioMixerPtr AudioSystem::LoadMixer(const std::string& name, std::string& error) {
  auto cached = mixers_.find(name);
  if (cached != mixers_.end()) return cached->second;
  // A slash is refused, so mixer files sit directly in the audio folder.
  if (name.empty() || name.find('/') != std::string::npos || !Resources::IsSafeRelativePath(name)) {
    error = "bad mixer name \"" + name + "\"";
    return nullptr;
  }
  std::string file = "audio/" + name + ".json";
  auto json = engine_.GetResources().LoadJson(file, error);
  if (!json) return nullptr;
  AudioMixerPtr mixer = AudioMixer::FromJson(*json, name, error);
  if (!mixer) {
    error = file + ": " + error;
    return nullptr;
  }
  // Held by a strong pointer, unlike clips: changes made to a mixer last as long as the system,
  // and all who ask for that name share them.
  mixers_[name] = mixer;
  return mixer;
}

AudioMixerPtr AudioSystem::MainMixer() {
  std::string error;
  if (AudioMixerPtr mixer = LoadMixer("Mixer", error)) return mixer;
  Log::Error("Audio mixer: " + error + "; using a plain Master/Music/SFX mixer");
  AudioMixerPtr fallback = AudioMixer::Default();
  // Cached under the name that failed, so the error is logged once and later lookups of "Mixer"
  // get this same object.
  mixers_["Mixer"] = fallback;
  return fallback;
}

// --- Sources and listeners ---------------------------------------------------------------------

void AudioSystem::Register(AudioSource& source) {
  // A source listed twice would be mixed twice in each block.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  std::erase(sources_, &source);
}

void AudioSystem::Register(AudioListener& listener) {
  // Erasing first moves a listener that registers again to the end, where ActiveListener looks
  // first.
  std::erase(listeners_, &listener);
  listeners_.push_back(&listener);
  if (listeners_.size() > 1 && !warnedListeners_) {
    warnedListeners_ = true;
    Log::Warning("There are " + std::to_string(listeners_.size()) +
                 " audio listeners enabled; the last one enabled (" +
                 listener.GetGameObject().Path() + ") is used");
  }
}

void AudioSystem::Unregister(AudioListener& listener) {
  std::erase(listeners_, &listener);
}

// Searches from the newest registration back and skips listeners that are listed but not active
// and enabled, so an earlier one can take over.
AudioListener* AudioSystem::ActiveListener() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if ((*it)->IsActiveAndEnabled()) return *it;
  return nullptr;
}

void AudioSystem::WarnNoListener() {
  if (warnedNoListener_) return;
  warnedNoListener_ = true;
  Log::Warning(
      "There are no audio listeners in the scene: 3D sounds are silent until one is enabled");
}

void AudioSystem::FadeOut(AudioVoice voice) {
  // An ended voice has no samples left to fade, and one that was not mixed yet has not been heard.
  if (voice.Ended() || !voice.mixed) return;
  voice.scale = 1;  // its gains already include the one-shot scale
  fades_.push_back({std::move(voice), kFadeFrames});
}

// --- Mixing ------------------------------------------------------------------------------------

void AudioSystem::SourceGains(AudioSource& source, AudioListener* listener, float& left,
                              float& right) {
  // Mute and a non-finite volume both give gain 0. The later inputs are checked too, since one NaN
  // gain would spoil the whole block.
  float base =
      source.mute || !std::isfinite(source.volume) ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
  if (source.outputAudioMixerGroup) base *= source.outputAudioMixerGroup->Gain();
  float blend =
      std::isfinite(source.spatialBlend) ? std::clamp(source.spatialBlend, 0.0f, 1.0f) : 0.0f;
  float pan = std::isfinite(source.panStereo) ? std::clamp(source.panStereo, -1.0f, 1.0f) : 0.0f;
  // Panning lowers the opposite channel and leaves the near one at full level: 0.5 gives left 0.5
  // and right 1.
  float left2 = pan > 0 ? 1 - pan : 1, right2 = pan < 0 ? 1 + pan : 1;
  float left3 = 0, right3 = 0;
  if (blend > 0) {
    if (listener) {
      Vec3 offset = source.GetTransform().Position() - listener->GetTransform().Position();
      float distance = glm::length(offset);
      float nearest = std::max(source.minDistance, 0.001f);
      // Raised to at least nearest, because std::clamp needs its bounds in order. The 0.001 floor
      // on nearest keeps the division below away from zero.
      float farthest = std::max(source.maxDistance, nearest);
      float attenuation;
      // With nearest 10 and farthest 50, linear rolloff gives 0.5 at distance 30 and 0 from 50 on.
      // The logarithmic one gives 0.5 at 20 and stays at 0.2 beyond 50.
      if (source.rolloffMode == AudioRolloffMode::Linear)
        attenuation = farthest > nearest
                          ? std::clamp(1 - (distance - nearest) / (farthest - nearest), 0.0f, 1.0f)
                          : (distance <= nearest ? 1.0f : 0.0f);
      else
        attenuation = nearest / std::clamp(distance, nearest, farthest);
      // Sounds to one side are softer in the far ear, never louder in the near one.
      float side =
          distance > 1e-4f ? glm::dot(offset / distance, listener->GetTransform().Right()) : 0.0f;
      // A source directly to the right has side 1, so the left ear keeps 0.4 of the attenuated
      // level and the right ear all of it. At the listener's own position side is 0 and both ears
      // match.
      left3 = attenuation * (1 - 0.6f * std::max(0.0f, side));
      right3 = attenuation * (1 - 0.6f * std::max(0.0f, -side));
    } else if (source.IsPlaying()) {
      WarnNoListener();
    }
  }
  // The 3D part stays 0 without a listener, so a source with blend 0.25 still sounds at three
  // quarters of its 2D level.
  left = base * (left2 * (1 - blend) + left3 * blend);
  right = base * (right2 * (1 - blend) + right3 * blend);
}

// Affects later LoadClip calls; renders already queued go on in the background.
void AudioSystem::SetBackgroundRendering(bool on) {
  backgroundRenders_ = on;
}

void AudioSystem::HoldRenders(bool on) {
  // Creates the renderer if need be, so a hold can be in place before the first sound is queued.
  if (!renderer_) renderer_ = std::make_unique<SoundRenderer>();
  renderer_->Hold(on);
}

void AudioSystem::WaitForRenders() {
  if (!renderer_) return;
  renderer_->Wait();
  for (const std::string& m : renderer_->TakeMessages()) Log::Warning(m);
}

void AudioSystem::MixFrame() {
  if (renderer_)
    for (const std::string& m : renderer_->TakeMessages()) Log::Warning(m);
  int64_t target = FramesAt(engine_.GetTime().UnscaledTime());
  // If the clock has not moved on by a whole frame, the block is emptied, so LastBlock does not
  // show the previous mix again.
  if (target <= mixed_) {
    block_.clear();
    return;
  }
  // Going from 0.010 s to 0.025 s moves the target from 480 to 1200, so 720 frames are mixed.
  Mix(static_cast<size_t>(target - mixed_));
  mixed_ = target;
}

void AudioSystem::Mix(size_t frames) {
  block_.assign(frames * 2, 0.0f);
  // Silence is still pushed and recorded, so a capture keeps pace with the clock. Sources and
  // fades are not touched and resume where they were.
  if (paused_) {
    device_.Push(block_.data(), frames);
    capture_.Write(block_.data(), frames);
    return;
  }
  AudioListener* listener = ActiveListener();
  // Mixing calls no component hooks, so the list cannot change under the loop; sources on
  // objects destroyed this frame are still listed (until the frame's end) and stop here.
  for (AudioSource* source : sources_) {
    if (!source->IsActiveAndEnabled()) {
      // Stop hands the cut voices to FadeOut. This loop runs before the one over the fades, so
      // their tails begin in this same block.
      source->Stop();
      continue;
    }
    // Idle sources cost nothing: a town has many that wait for a touch or a bump.
    if (!source->HasVoices()) continue;
    float left = 0, right = 0;
    SourceGains(*source, listener, left, right);
    source->MixBlock(block_.data(), frames, left, right);
  }
  for (Fade& fade : fades_) {
    size_t n = std::min(fade.left, frames);
    // The share of the fade still to go after this block. With 240 frames left, an 800-frame block
    // gives 0 and a 100-frame block gives 140/240, about 0.58. The divisor is not zero, because
    // finished fades are erased below.
    float keep = static_cast<float>(fade.left - n) / static_cast<float>(fade.left);
    MixVoice(fade.voice, block_.data(), n, fade.voice.gainLeft * keep, fade.voice.gainRight * keep);
    fade.left -= n;
    // A clip that runs out during its fade is dropped early.
    if (fade.voice.Ended()) fade.left = 0;
  }
  std::erase_if(fades_, [](const Fade& f) { return f.left == 0; });
  // Runs after sources and fades are summed, since it is the sum that can exceed the range. Device
  // and capture then get the same samples.
  limiter_.Process(block_.data(), frames);
  device_.Push(block_.data(), frames);
  capture_.Write(block_.data(), frames);
}

// --- Data fields -------------------------------------------------------------------------------

namespace {

AudioSystem* SystemFor(std::string& err, const char* what) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) err = std::string("no engine to find the ") + what + " in";
  return engine ? &engine->GetService<AudioSystem>() : nullptr;
}

}  // namespace

bool FieldTraits<AudioClipPtr>::Read(const Json& j, AudioClipPtr& out, LoadContext&,
                                     std::string& err) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    err = "expected a sound resource path such as \"Audio/Bark\"";
    return false;
  }
  AudioSystem* system = SystemFor(err, "sound");
  if (!system) return false;
  // Uses the overload that does not log, because the error goes back through err. A clip still
  // being rendered counts as a success.
  out = system->LoadClip(j.get<std::string>(), err);
  return out != nullptr;
}

bool FieldTraits<AudioMixerPtr>::Read(const Json& j, AudioMixerPtr& out, LoadContext&,
                                      std::string& err) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    err = "expected a mixer name such as \"Mixer\"";
    return false;
  }
  AudioSystem* system = SystemFor(err, "mixer");
  if (!system) return false;
  out = system->LoadMixer(j.get<std::string>(), err);
  return out != nullptr;
}

bool FieldTraits<AudioMixerGroupPtr>::Read(const Json& j, AudioMixerGroupPtr& out, LoadContext&,
                                           std::string& err) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    err = "expected a mixer group such as \"SFX\" or \"Master/SFX\"";
    return false;
  }
  AudioSystem* system = SystemFor(err, "mixer group");
  if (!system) return false;
  std::string text = j.get<std::string>();
  AudioMixerPtr mixer;
  std::string group = text;
  // "Town:SFX" loads the mixer "Town" and looks for "SFX" in it. Without a colon the whole text is
  // a group of the main mixer.
  if (size_t colon = text.find(':'); colon != std::string::npos) {
    mixer = system->LoadMixer(text.substr(0, colon), err);
    if (!mixer) return false;
    group = text.substr(colon + 1);
  } else {
    mixer = system->MainMixer();
  }
  out = mixer->FindGroup(group);
  if (!out) err = "the mixer \"" + mixer->Name() + "\" has no group \"" + group + "\"";
  return out != nullptr;
}

Json FieldTraits<AudioMixerGroupPtr>::Write(const AudioMixerGroupPtr& group, DumpContext&) {
  if (!group) return nullptr;
  const std::string& mixer = group->Mixer().Name();
  // The reverse of Read: groups of "Mixer" are written without a prefix, others with the name and
  // colon that Read splits on. A null group becomes JSON null, which Read turns back into an empty
  // pointer.
  return mixer == "Mixer" ? group->Path() : mixer + ":" + group->Path();
}

}  // namespace pt
