#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"

namespace pt {

class AudioMixer;

// One node of the mixer tree. Its sound is scaled by its own level and every ancestor's.
class AudioMixerGroup {
 public:
  const std::string& Name() const { return name_; }
  // "Master/SFX/UI".
  std::string Path() const;
  AudioMixerGroup* Parent() const { return parent_; }
  const std::vector<AudioMixerGroup*>& Children() const { return children_; }
  AudioMixer& Mixer() const { return *mixer_; }

  // The group's own level in decibels (set from data or through an exposed parameter).
  float VolumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db);
  // Linear gain of the group and all its ancestors; 0 when any of them is at -80 dB or below.
  float Gain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  float volumeDb_ = 0;
  AudioMixerGroup* parent_ = nullptr;
  std::vector<AudioMixerGroup*> children_;
  AudioMixer* mixer_ = nullptr;
};

// Groups in a tree (Master at the root) and exposed parameters that set a group's level by
// name. Data format: docs/audio.md.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr float kMinDb = -80.0f;  // silence
  static constexpr float kMaxDb = 20.0f;

  // Built from mixer data; null with `error` filled when the data is unusable.
  static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& data, std::string name,
                                              std::string& error);
  // Master with Music and SFX under it, parameters "MasterVolume", "MusicVolume", "SoundVolume".
  static std::shared_ptr<AudioMixer> Default();

  const std::string& Name() const { return name_; }

  // Exposed parameters, in decibels. False (and an error line) for an unknown name.
  bool SetFloat(const std::string& parameter, float db);
  bool GetFloat(const std::string& parameter, float& db) const;
  // Back to the level the data gives.
  bool ClearFloat(const std::string& parameter);
  std::vector<std::string> ExposedParameters() const;

  // By name ("SFX") or path ("Master/SFX"); null when there is none.
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& nameOrPath);
  std::shared_ptr<AudioMixerGroup> Master();
  std::vector<std::shared_ptr<AudioMixerGroup>> Groups();

  static float DbToGain(float db);
  static float GainToDb(float gain);

 private:
  struct Parameter {
    std::string name;
    AudioMixerGroup* group;
    float defaultDb;
  };
  AudioMixer() = default;
  AudioMixerGroup* AddGroup(const std::string& name, float db, AudioMixerGroup* parent);
  bool ReadGroup(const nlohmann::json& j, AudioMixerGroup* parent, std::string& error);
  const Parameter* FindParameter(const std::string& name) const;
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* g);

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

// Data form: the mixer's name ("Mixer", the file assets/audio/Mixer.json), or null.
template <>
struct FieldTraits<AudioMixerPtr> {
  static bool Read(const Json& j, AudioMixerPtr& out, LoadContext& ctx, std::string& err);
  static Json Write(const AudioMixerPtr& mixer, DumpContext&) {
    return mixer ? Json(mixer->Name()) : Json(nullptr);
  }
};

// Data form: a group of the game's mixer by name or path ("SFX", "Master/SFX"), or of another
// mixer as "Name:Group"; or null.
template <>
struct FieldTraits<AudioMixerGroupPtr> {
  static bool Read(const Json& j, AudioMixerGroupPtr& out, LoadContext& ctx, std::string& err);
  static Json Write(const AudioMixerGroupPtr& group, DumpContext&);
};

}  // namespace pt
