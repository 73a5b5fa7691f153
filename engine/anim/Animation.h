#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Pose.h"
#include "engine/anim/ProceduralClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// Legacy clip player: plays one clip of a clip set at a time on the object's named children
// (or the object itself, bone "."), with a default clip. No parameters, no transitions.
class Animation : public Component {
 public:
  std::string clips;  // clip set name: "Props" is assets/animators/clips/Props.json
  std::string clip;   // the default clip
  bool playAutomatically = true;

  static void Reflect(TypeBuilder<Animation>& t);

  void Awake() override;
  void OnEnable() override;

  // Plays the default clip, or a clip by name. A clip already playing goes on where it is; a
  // stopped or finished one starts from its beginning. False (and a warning) when unknown.
  bool Play();
  bool Play(const std::string& name);
  void PlayNamed(const std::string& name) { name.empty() ? (void)Play() : (void)Play(name); }
  // Back to the start of the playing clip (Rewind()) or of the named clip if it is playing.
  void Rewind();
  void Rewind(const std::string& name);
  // Stops playing and rewinds; the pose stays where it is.
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
  // Seconds of the default clip, or of a named clip; 0 when unknown.
  float Length();
  float ClipLength(const std::string& name);
  bool HasClip(const std::string& name);
  // Seconds into the playing (or last played) clip.
  float Time() const { return time_; }

  // Engine internal: one step of `dt` seconds of game time.
  void Step(float dt);

 private:
  const ProceduralClip* Find(const std::string& name, const char* call);
  bool EnsureClips();

  std::shared_ptr<const ClipSet> set_;
  std::string loadedName_;
  bool loaded_ = false;
  bool registered_ = false;
  bool autoPlayPending_ = false;
  std::vector<std::string> bones_;
  std::vector<std::vector<int>> slots_;  // per clip name order of set_->clips, see EnsureClips
  std::vector<std::string> clipOrder_;
  BoneBinding binding_;
  Pose pose_;
  std::string current_;
  const ProceduralClip* currentClip_ = nullptr;
  const std::vector<int>* currentSlots_ = nullptr;
  float time_ = 0;
  bool playing_ = false;
  bool dirty_ = false;  // a pose is due although the clip stopped (rewind, last frame)
  std::vector<std::string> warned_;
};

}  // namespace pt
