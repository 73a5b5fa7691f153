#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace pt {

class Scheduler;
class SceneManager;
class Resources;

// Points in the frame where engine modules do their work (see docs/architecture.md for the
// whole frame order). Modules add hooks when their service is created.
enum class Phase {
  Input,        // 1: input polled, edges fixed
  PhysicsStep,  // 4: after the per-physics-step hooks: the world step and contact delivery
  UIEvents,     // 5: before the per-frame hooks
  Animation,    // 7: animators advance, then root-motion hooks
  Audio,        // after the late hooks: mixing advances with the game clock
  UILayout,     // 9
  Visibility,   // 10
  Render,       // 11: drawing and the overlay (the window backend presents)
  FrameEnd,     // after deferred destroys
};

// Base for engine services (physics world, renderer, audio mixer, input...). One of each type
// per engine, created on first use with a constructor taking Engine&.
class Service {
 public:
  virtual ~Service() = default;
};

struct EngineConfig {
  bool headless = true;
  std::string assetsPath;  // empty: found from PAWTOWN_ASSETS or next to the executable
  std::string dataPath;    // empty: a temporary folder per engine, removed when it ends (tests)
  uint64_t seed = 1;
  int screenWidth = 1280, screenHeight = 720;
  // Frames of exactly 1/30 s, background loads a fixed step a frame and the wall clock from
  // its fixed start, even with a window: a session that can be replayed exactly. Always so
  // headless.
  bool exactFrames = false;
};

// Owns the scene objects, the clock, the services and the frame loop.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this thread (game code reaches it through here, as through statics).
  static Engine& Current();
  static Engine* CurrentOrNull();

  // --- Frame -------------------------------------------------------------------------------
  // Runs one frame. Headless frames are 1/30 s; windowed callers pass the measured time.
  void Frame(double unscaledDelta = Time::kHeadlessFrame);
  void RunFrames(int count);
  int AddPhaseHook(Phase phase, std::function<void()> hook);
  void RemovePhaseHook(int id);

  // --- Services ----------------------------------------------------------------------------
  template <class S>
  S& GetService();
  template <class S>
  S* FindService() const;
  template <class S>
  S& SetService(std::unique_ptr<S> service);

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Application& App() { return app_; }
  Settings& GetSettings() { return settings_; }
  Random& GetRandom() { return random_; }
  WallClock& Clock() { return clock_; }
  DateTime Now() const { return clock_.Now(time_.UnscaledTime()); }
  Scheduler& GetScheduler() { return *scheduler_; }
  SceneManager& Scenes() { return *scenes_; }
  Resources& GetResources() { return *resources_; }
  bool Headless() const { return config_.headless; }
  bool ExactFrames() const { return config_.headless || config_.exactFrames; }
  const EngineConfig& Config() const { return config_; }

  // --- Objects -----------------------------------------------------------------------------
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  // Dead at once (or when the delay ends); hooks and memory at the end of that frame.
  void Destroy(GameObject* object, double delay = 0);
  void Destroy(Component* component, double delay = 0);
  // Copies an object and its children with every registered field.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Builds a template by resource path ("OutDoor/Animal"); null (and an error) when missing.
  GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
  GameObject* Instantiate(const std::string& templatePath, const Vec3& position,
                          const Quat& rotation, Transform* parent = nullptr);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  Component* FindObjectOfType(const std::string& typeName, bool includeInactive = false) const;
  GameObject* FindObject(const std::string& nameOrPath) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  // Every live object in creation order (inactive ones too).
  std::vector<GameObject*> AllObjects() const;

  // --- Scenes ------------------------------------------------------------------------------
  Scene* ActiveScene() const { return activeScene_; }
  std::vector<Scene*> LoadedScenes() const;
  Scene* PersistentScene() const { return persistentScene_.get(); }

  // --- Change tracking ---------------------------------------------------------------------
  // A channel for a module that mirrors transforms (see Transform::Watch); at most 8.
  int AddChangeChannel();
  // Moves the channel's changed transforms into `out` (emptied first): each changed, still
  // watched transform once, in the order they changed. Dead ones may be among them until the
  // end of the frame they died in.
  void TakeChanged(int channel, std::vector<Transform*>& out);
  void QueueChanged(Transform& t, uint8_t channels);

  // --- State dump ---------------------------------------------------------------------------
  // Adds a top-level key to the --state-out dump (for example "prefs" from the store).
  void AddStateSection(const std::string& key, std::function<nlohmann::json()> writer);
  const std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& StateSections()
      const {
    return stateSections_;
  }

  // --- Application events ------------------------------------------------------------------
  void SendPause(bool paused);
  void SendFocus(bool focused);
  void SendQuit();

  // --- Internals used by GameObject, Component, the loaders and the scheduler ---------------
  void RegisterObject(std::unique_ptr<GameObject> object, Scene* scene);
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& object, bool nowActive);
  void OnEnabledChanged(Component& c);
  // Runs the creation hooks of a freshly built set of objects (a scene or a template).
  void AwakeObjects(const std::vector<GameObject*>& objects);
  void BeginBuild() { ++building_; }
  void EndBuild() { --building_; }
  bool Building() const { return building_ > 0; }
  void RunPendingStarts();
  // Unloads every scene but the persistent one and makes `scene` the active one.
  void ReplaceScenes(std::unique_ptr<Scene> scene);
  void TearDownAll();
  Scene* SceneOf(GameObject& object) const;
  uint64_t NextOrder() { return ++orderCounter_; }

 private:
  struct PhaseHook {
    int id;
    Phase phase;
    std::function<void()> hook;
  };
  // The components that currently receive a per-frame kind of hook: enabled, on an active
  // object, alive. Removed entries become null and are compacted after the loop.
  struct DispatchList {
    std::vector<Component*> items;
    bool holes = false;
  };
  enum ListId { kFixedList, kUpdateList, kLateList, kGuiList, kListCount };

  void RunPhase(Phase phase);
  void DispatchList_(ListId id, void (Component::*hook)());
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  void SendActiveState(Component& c, bool active);
  void Activate(Component& c);
  void Deactivate(Component& c);
  void KillObject(GameObject& object);
  void KillComponent(Component& c);
  void ReleaseDead();
  void ProcessDelayedDestroys();
  void SendApplication(const std::function<void(Component&)>& fn);

  EngineConfig config_;
  std::string ownedDataFolder_;  // the temporary data folder this engine made, if any
  Time time_;
  Application app_;
  Settings settings_;
  Random random_;
  WallClock clock_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Resources> resources_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Scene>> loadedScenes_;
  std::unique_ptr<Scene> persistentScene_;
  Scene* activeScene_ = nullptr;
  std::vector<Handle<Component>> pendingStarts_;
  DispatchList lists_[kListCount];
  std::vector<std::pair<double, Handle<Object>>> delayedDestroys_;
  std::vector<Component*> deadComponents_;  // destroyed alone, released at frame end
  bool anyDead_ = false;
  int building_ = 0;
  uint64_t orderCounter_ = 0;

  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> stateSections_;
  std::vector<std::vector<Transform*>> changed_;  // per change channel
  std::vector<PhaseHook> phaseHooks_;
  int nextHookId_ = 1;
  std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
  Engine* previousCurrent_ = nullptr;
};

template <class S>
S* Engine::FindService() const {
  for (auto& [type, service] : services_)
    if (type == typeid(S)) return static_cast<S*>(service.get());
  return nullptr;
}

template <class S>
S& Engine::GetService() {
  if (S* existing = FindService<S>()) return *existing;
  return SetService(std::make_unique<S>(*this));
}

template <class S>
S& Engine::SetService(std::unique_ptr<S> service) {
  S* raw = service.get();
  for (auto& [type, existing] : services_)
    if (type == typeid(S)) {
      existing = std::move(service);
      return *raw;
    }
  services_.emplace_back(typeid(S), std::move(service));
  return *raw;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (auto& o : objects_) {
    if (!o->IsAlive() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    if (T* c = o->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (!o->IsAlive() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    for (T* c : o->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

}  // namespace pt
