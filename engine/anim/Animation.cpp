/*
 * Plays one clip at a time from a named clip set and writes its pose onto the object's bones. Play
 * picks a clip and resets the clock; Step, run once per frame while the component is active, moves
 * the clock, samples the clip and applies the pose. EnsureClips sits under the clip lookups and
 * reloads when the set name changes, which drops the playing clip.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace pt {

PT_REGISTER_COMPONENT(Animation);

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.Field("clips", &Animation::clips)
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Method("Play", &Animation::PlayNamed)
      .Method("Stop", &Animation::Stop);
  void (Animation::*rewind)() = &Animation::Rewind;
  t.Method("Rewind", rewind);
}

void Animation::Awake() {
  if (registered_) return;
  registered_ = true;
  autoPlayPending_ = true;
  GetEngine().GetService<AnimationSystem>().Add(*this);
}

void Animation::OnEnable() {
  Awake();
}

bool Animation::EnsureClips() {
  // A failed load is remembered too, so a bad name is tried and logged once until clips changes.
  if (loaded_ && loadedName_ == clips) return set_ != nullptr;
  loaded_ = true;
  loadedName_ = clips;
  set_.reset();
  bones_.clear();
  slots_.clear();
  clipOrder_.clear();
  binding_.Clear();
  // These point into set_ and slots_, both just emptied, so they must go with them.
  currentClip_ = nullptr;
  currentSlots_ = nullptr;
  playing_ = false;
  if (clips.empty()) return false;
  std::string error;
  set_ = GetEngine().GetService<AnimationSystem>().LoadClipSet(clips, error);
  if (!set_) {
    Log::Error("Animation on '" + GetGameObject().Path() + "': clip set \"" + clips +
               "\" could not be read: " + error);
    return false;
  }
  for (const auto& [name, c] : set_->clips) clipOrder_.push_back(name);
  std::sort(clipOrder_.begin(), clipOrder_.end());
  for (const auto& name : clipOrder_) {
    std::vector<int> slots;
    // Bones shared by clips get one slot: with clips of bones Body, Leg and Leg, Tail, bones_
    // becomes Body, Leg, Tail and the slots are 0, 1 and 1, 2.
    for (const ClipBone& bone : set_->clips.at(name)->bones) {
      auto it = std::find(bones_.begin(), bones_.end(), bone.name);
      if (it == bones_.end()) {
        bones_.push_back(bone.name);
        slots.push_back(static_cast<int>(bones_.size()) - 1);
      } else {
        slots.push_back(static_cast<int>(it - bones_.begin()));
      }
    }
    slots_.push_back(std::move(slots));
  }
  pose_.assign(bones_.size(), {});
  return true;
}

const ProceduralClip* Animation::Find(const std::string& name, const char* call) {
  if (EnsureClips())
    if (const ProceduralClip* c = set_->Find(name)) return c;
  // One warning per name, whichever call asked first, since callers may ask each frame.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.push_back(name);
    Log::Warning("Animation on '" + GetGameObject().Path() + "': " + call + ": no clip \"" + name +
                 "\"" + (clips.empty() ? " (no clip set)" : " in clip set \"" + clips + "\""));
  }
  return nullptr;
}

bool Animation::Play() {
  autoPlayPending_ = false;
  return Play(clip);
}

bool Animation::Play(const std::string& name) {
  autoPlayPending_ = false;
  const ProceduralClip* c = Find(name, "Play");
  if (!c) return false;
  // Tested after Find, because a reload there clears playing_ and must lead to a fresh start.
  if (playing_ && current_ == name) return true;
  current_ = name;
  currentClip_ = c;
  // clipOrder_ and slots_ run in parallel, so the name's place gives its slot list.
  const size_t index = std::find(clipOrder_.begin(), clipOrder_.end(), name) - clipOrder_.begin();
  currentSlots_ = &slots_[index];
  time_ = 0;
  playing_ = true;
  return true;
}

void Animation::Rewind() {
  time_ = 0;
  // Lets Step apply the first pose even when nothing is playing.
  dirty_ = currentClip_ != nullptr;
}

void Animation::Rewind(const std::string& name) {
  if (name == current_) Rewind();
}

void Animation::Stop() {
  playing_ = false;
  time_ = 0;
}

bool Animation::HasClip(const std::string& name) {
  return EnsureClips() && set_->Find(name) != nullptr;
}

float Animation::Length() {
  return ClipLength(clip);
}

float Animation::ClipLength(const std::string& name) {
  const ProceduralClip* c = Find(name, "ClipLength");
  return c ? c->length : 0.0f;
}

void Animation::Step(float dt) {
  // Autoplay waits for the first step, so fields set after Awake still count, and an earlier Play
  // call cancels it.
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (playAutomatically && !clip.empty()) Play();
  }
  if (!currentClip_ || (!playing_ && !dirty_)) return;
  if (!binding_.Bound()) {
    std::vector<std::string> missing = binding_.Bind(GetTransform(), bones_);
    if (!missing.empty())
      Log::Warning("Animation on '" + GetGameObject().Path() + "': no child \"" + missing[0] +
                   "\"" + (missing.size() > 1 ? " (and others)" : "") +
                   "; poses of missing bones are skipped");
  }
  if (playing_) {
    time_ += dt;
    // With length 2, a clock of 2.2 wraps to 0.2 when looping; otherwise it stays at 2 and this
    // last pose is still applied below.
    if (time_ >= currentClip_->length) {
      if (currentClip_->loop) {
        time_ = std::fmod(time_, currentClip_->length);
      } else {
        time_ = currentClip_->length;
        playing_ = false;
      }
    }
  }
  dirty_ = false;
  for (auto& b : pose_) b = {};
  pose::Sample(*currentClip_, *currentSlots_, currentClip_->Progress(time_ / currentClip_->length),
               pose_);
  binding_.Apply(pose_);
}

}  // namespace pt
