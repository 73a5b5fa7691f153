/*
 * Runs the animation phase of a frame and caches parsed controllers and clip sets by file path.
 * Components add themselves once and are held by handle, so a destroyed one drops out at the next
 * step. Step moves the animators first, then gives out their root motion, and last steps the
 * legacy animations. Loading a controller goes through LoadClipSet for the sets it refers to, so
 * these land in the clip set cache as well.
 */
#include "engine/anim/AnimationSystem.h"

#include <cstdlib>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace pt {
namespace {
bool EndsWithJson(const std::string& s) {
  // Longer than five characters, so a bare ".json" does not count as a file name.
  return s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0;
}

template <class T>
void Compact(std::vector<Handle<T>>& list) {
  std::erase_if(list, [](const Handle<T>& h) { return !h; });
}
}  // namespace

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  engine.AddPhaseHook(Phase::Animation, [this] { Step(); });
  if (const char* filter = std::getenv("PAWTOWN_ANIMATOR_LOG")) logFilter_ = filter;
}

bool AnimationSystem::LogsStatesOf(const std::string& path) const {
  if (logFilter_.empty()) return false;
  return logFilter_ == "*" || path.find(logFilter_) != std::string::npos;
}

std::vector<std::string> AnimationSystem::Describe() const {
  std::vector<std::string> lines;
  for (const auto& h : animators_)
    if (const Animator* a = h.Get(); a && a->GetGameObject().IsAlive())
      lines.push_back(a->Describe());
  return lines;
}

void AnimationSystem::Add(Animator& animator) {
  animators_.emplace_back(&animator);
}

void AnimationSystem::Add(Animation& animation) {
  animations_.emplace_back(&animation);
}

std::string AnimationSystem::ControllerFile(const std::string& name) {
  return EndsWithJson(name) ? name : "animators/" + name + ".json";
}

std::string AnimationSystem::ClipSetFile(const std::string& name) {
  return EndsWithJson(name) ? name : "animators/clips/" + name + ".json";
}

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(const std::string& name) {
  const std::string file = ControllerFile(name);
  if (auto it = controllers_.find(file); it != controllers_.end()) return it->second;
  std::string error;
  auto data = engine_.GetResources().LoadJson(file, error);
  std::shared_ptr<const AnimatorController> controller;
  if (!data) {
    Log::Error("Animator controller " + file + ": " + error);
  } else {
    std::vector<std::string> errors;
    controller = AnimatorController::Parse(
        *data, file,
        [this](const std::string& set, std::string& err) { return LoadClipSet(set, err); }, errors);
    for (const auto& e : errors) Log::Error(e);
  }
  // A null result is cached as well, which keeps a broken file from being read and logged again on
  // later requests.
  controllers_[file] = controller;
  return controller;
}

std::shared_ptr<const ClipSet> AnimationSystem::LoadClipSet(const std::string& name,
                                                            std::string& error) {
  const std::string file = ClipSetFile(name);
  if (auto it = clipSets_.find(file); it != clipSets_.end()) {
    // The first failure's text is handed out again, so a later caller can report the same reason.
    if (!it->second) error = clipSetErrors_[file];
    return it->second;
  }
  std::shared_ptr<ClipSet> set;
  auto data = engine_.GetResources().LoadJson(file, error);
  if (data) {
    if (!data->is_object() || !data->contains("clips")) {
      error = file + ": a clip set is {\"clips\": {...}}";
    } else {
      set = std::make_shared<ClipSet>();
      set->file = file;
      std::vector<std::string> errors;
      ClipSet::ParseInto((*data)["clips"], file, *set, errors);
      for (const auto& e : errors) Log::Error(e);
    }
  }
  clipSets_[file] = set;
  if (!set) clipSetErrors_[file] = error;
  return set;
}

void AnimationSystem::Step() {
  const float dt = engine_.GetTime().DeltaTime();
  Compact(animators_);
  Compact(animations_);
  // Animators that join during the step (made by a behaviour) wait for the next frame.
  const size_t count = animators_.size();
  stepped_.clear();
  for (size_t i = 0; i < count; ++i) {
    // Read by index each time, since an Add during a step may move the vector's storage.
    Animator* a = animators_[i].Get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Step(dt);
    stepped_.emplace_back(a);
  }
  // Root motion waits until the animators have all stepped. Handles are checked again, as a
  // behaviour or hook may have destroyed an animator meanwhile.
  for (auto& h : stepped_) {
    Animator* a = h.Get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    bool takenOver = false;
    // Gathered before any call, because a hook may add or remove components on the object being
    // walked.
    movers_.clear();
    for (auto& c : a->GetGameObject().Components())
      if (c->Type().hooks & kHookAnimatorMove) movers_.emplace_back(c.get());
    for (auto& m : movers_)
      if (Component* c = m.Get(); c && c->IsActiveAndEnabled()) {
        takenOver = true;
        c->OnAnimatorMove();
      }
    // An active hook replaces the built-in motion. The handle is tested again in case the hook
    // destroyed the animator.
    if (!takenOver && h) h->ApplyBuiltinRootMotion();
  }
  // Counted only now, so animations added while the animators ran still step this frame.
  const size_t animationCount = animations_.size();
  for (size_t i = 0; i < animationCount; ++i) {
    Animation* a = animations_[i].Get();
    if (a && a->IsActiveAndEnabled()) a->Step(dt);
  }
}

}  // namespace pt
