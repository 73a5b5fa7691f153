#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"

namespace pt {

class Animator;
class Animation;

// Advances every animator and legacy animation once per frame (the animation phase), then
// delivers root motion: to the OnAnimatorMove hooks of the animator's object when it has any,
// else to the object itself when the animator applies root motion. Also reads and caches
// controller and clip set files.
class AnimationSystem : public Service {
 public:
  explicit AnimationSystem(Engine& engine);

  void Add(Animator& animator);
  void Add(Animation& animation);

  // "Dog" -> animators/Dog.json. Null (errors logged once per file) when it cannot be read.
  std::shared_ptr<const AnimatorController> LoadController(const std::string& name);
  // "Quadruped" -> animators/clips/Quadruped.json.
  std::shared_ptr<const ClipSet> LoadClipSet(const std::string& name, std::string& error);

  static std::string ControllerFile(const std::string& name);
  static std::string ClipSetFile(const std::string& name);

  void Step();

  // State changes of every animator whose object path contains `filter` are logged ("*" logs
  // all, empty none). Starts from the environment variable PAWTOWN_ANIMATOR_LOG.
  void SetStateLogFilter(std::string filter) { logFilter_ = std::move(filter); }
  bool LogsSomeStates() const { return !logFilter_.empty(); }
  bool LogsStatesOf(const std::string& path) const;
  // Animator::Describe() of every live animator, for a debug view.
  std::vector<std::string> Describe() const;

 private:
  Engine& engine_;
  std::vector<Handle<Animator>> animators_;
  std::vector<Handle<Animation>> animations_;
  std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
  std::unordered_map<std::string, std::shared_ptr<const ClipSet>> clipSets_;
  std::unordered_map<std::string, std::string> clipSetErrors_;
  std::string logFilter_;
  std::vector<Handle<Animator>> stepped_;  // reused every frame
  std::vector<Handle<Component>> movers_;
};

}  // namespace pt
