/*
 * Builds a tree of volume groups from JSON or a default layout and turns their decibel levels into
 * linear gains. The mixer owns the groups; parent, child and parameter links are plain pointers
 * into that storage. Handles given to callers share ownership of the whole mixer, so these links
 * stay valid while a handle exists. Exposed parameters hold no level of their own: they read and
 * write the level of the group they name.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"

namespace pt {

std::string AudioMixerGroup::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// Non-numbers are ignored because std::clamp would let NaN through and spoil the gain of every
// group below.
void AudioMixerGroup::SetVolumeDb(float db) {
  if (!std::isfinite(db)) return;
  volumeDb_ = std::clamp(db, AudioMixer::kMinDb, AudioMixer::kMaxDb);
}

float AudioMixerGroup::Gain() const {
  float gain = 1;
  // Adding decibels is multiplying gains: -6 dB under a -6 dB parent gives about 0.5 × 0.5 = 0.25.
  for (const AudioMixerGroup* g = this; g; g = g->parent_)
    gain *= AudioMixer::DbToGain(g->volumeDb_);
  return gain;
}

float AudioMixer::DbToGain(float db) {
  // The negated test also catches NaN. At -80 dB the formula would give 0.0001, so true silence
  // needs this case; above it, -20 dB gives 0.1 and 20 dB gives 10.
  if (!(db > kMinDb)) return 0.0f;
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixer::GainToDb(float gain) {
  // A gain of 0.0001 is exactly -80 dB, so the floor matches DbToGain; zero, negative and NaN
  // gains land here, keeping log10 in its domain.
  if (!(gain > 0.0001f)) return kMinDb;
  return std::clamp(20.0f * std::log10(gain), kMinDb, kMaxDb);
}

// Each group has its own heap allocation, so the raw pointers survive growth of groups_. Parents
// are added before their children, which puts the root at the front, where Master() expects it.
AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, float db, AudioMixerGroup* parent) {
  auto group = std::make_unique<AudioMixerGroup>();
  group->name_ = name;
  group->SetVolumeDb(db);
  group->parent_ = parent;
  group->mixer_ = this;
  AudioMixerGroup* raw = group.get();
  if (parent) parent->children_.push_back(raw);
  groups_.push_back(std::move(group));
  return raw;
}

// Adds the group, then its children depth first. An error can leave part of the tree in groups_,
// so the caller must discard the mixer, as FromJson does.
bool AudioMixer::ReadGroup(const nlohmann::json& j, AudioMixerGroup* parent, std::string& error) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
      j["name"].get<std::string>().empty()) {
    error = "a group needs a \"name\"";
    return false;
  }
  std::string name = j["name"].get<std::string>();
  // A slash separates path parts, so a name containing one could be confused with a path in
  // FindGroup.
  if (name.find('/') != std::string::npos) {
    error = "group name \"" + name + "\" may not contain '/'";
    return false;
  }
  // Names must be unique in the whole tree, not just among siblings, because FindGroup accepts a
  // bare name.
  for (auto& g : groups_)
    if (g->name_ == name) {
      error = "group \"" + name + "\" appears twice";
      return false;
    }
  // A missing volume means 0 dB, unchanged level; a number out of range is clamped in AddGroup, so
  // 30 becomes 20.
  float db = 0;
  if (j.contains("volume")) {
    if (!FitsFloat(j["volume"])) {
      error = "group \"" + name + "\": \"volume\" must be a number of decibels";
      return false;
    }
    db = j["volume"].get<float>();
  }
  AudioMixerGroup* group = AddGroup(name, db, parent);
  if (j.contains("children")) {
    if (!j["children"].is_array()) {
      error = "group \"" + name + "\": \"children\" must be an array";
      return false;
    }
    for (const auto& child : j["children"])
      if (!ReadGroup(child, group, error)) return false;
  }
  return true;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& data, std::string name,
                                                 std::string& error) {
  // A shared_ptr must own the mixer before FindGroup is called below, since Share uses
  // shared_from_this.
  std::shared_ptr<AudioMixer> mixer(new AudioMixer());
  mixer->name_ = std::move(name);
  if (!data.is_object() || !data.contains("master")) {
    error = "expected an object with a \"master\" group";
    return nullptr;
  }
  if (!mixer->ReadGroup(data["master"], nullptr, error)) return nullptr;
  if (data.contains("exposed")) {
    const auto& exposed = data["exposed"];
    if (!exposed.is_object()) {
      error = "\"exposed\" must map parameter names to group names";
      return nullptr;
    }
    for (const auto& [param, target] : exposed.items()) {
      if (!target.is_string()) {
        error = "exposed parameter \"" + param + "\" must name a group";
        return nullptr;
      }
      auto group = mixer->FindGroup(target.get<std::string>());
      if (!group) {
        error = "exposed parameter \"" + param + "\" names the unknown group \"" +
                target.get<std::string>() + "\"";
        return nullptr;
      }
      // The raw pointer avoids a cycle: a stored handle would make the mixer keep itself alive.
      // The level kept for ClearFloat is the one after clamping.
      mixer->parameters_.push_back({param, group.get(), group->VolumeDb()});
    }
  }
  return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Default() {
  std::shared_ptr<AudioMixer> mixer(new AudioMixer());
  mixer->name_ = "Mixer";
  AudioMixerGroup* master = mixer->AddGroup("Master", 0, nullptr);
  AudioMixerGroup* music = mixer->AddGroup("Music", 0, master);
  AudioMixerGroup* sfx = mixer->AddGroup("SFX", 0, master);
  mixer->parameters_ = {
      {"MasterVolume", master, 0}, {"MusicVolume", music, 0}, {"SoundVolume", sfx, 0}};
  return mixer;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(const std::string& name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// Two parameters may name the same group; the latest call then decides its level.
bool AudioMixer::SetFloat(const std::string& parameter, float db) {
  const Parameter* p = FindParameter(parameter);
  if (!p) {
    Log::Error("Audio mixer \"" + name_ + "\": no exposed parameter \"" + parameter + "\"");
    return false;
  }
  // Tested here so the caller gets false and a log line; SetVolumeDb would ignore the value
  // silently.
  if (!std::isfinite(db)) {
    Log::Error("Audio mixer \"" + name_ + "\": parameter \"" + parameter +
               "\" set to a non-number");
    return false;
  }
  p->group->SetVolumeDb(db);
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  // Read from the group, so it reflects clamping and direct SetVolumeDb calls: after SetFloat with
  // 30 this gives 20.
  db = p->group->VolumeDb();
  return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  p->group->SetVolumeDb(p->defaultDb);
  return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::vector<std::string> names;
  for (const auto& p : parameters_) names.push_back(p.name);
  return names;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup* g) {
  // Groups live as long as their mixer: the handle keeps the whole mixer alive.
  return g ? std::shared_ptr<AudioMixerGroup>(shared_from_this(), g) : nullptr;
}

// Scans in creation order and compares the bare name before building the full path.
std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& nameOrPath) {
  for (auto& g : groups_)
    if (g->name_ == nameOrPath || g->Path() == nameOrPath) return Share(g.get());
  return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Master() {
  return groups_.empty() ? nullptr : Share(groups_.front().get());
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::Groups() {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  for (auto& g : groups_) out.push_back(Share(g.get()));
  return out;
}

}  // namespace pt
