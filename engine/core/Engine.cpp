/*
 * Owns the objects and scenes of a running game and drives them frame by frame. Frame runs phase
 * hooks, Start calls, update lists and the scheduler in a fixed order. Activate and Deactivate are
 * the gate to the per-frame lists, and enabledCalled_ keeps OnEnable and OnDisable paired.
 * Destroying takes two steps: KillObject and KillComponent mark things dead and take them out of
 * the lists at once, while ReleaseDead later runs the last hooks and frees the memory.
 * currentEngine holds the engine in use on this thread; Frame, SendApplication and the destructor
 * set it before game code runs.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"

namespace pt {
namespace {

thread_local Engine* currentEngine = nullptr;

// The first source that answers wins: the configured path, the environment variable, a search
// upward from the executable, then the built-in default. For /opt/game/bin/run the search tries
// /opt/game/bin, /opt/game and /opt, stopping before the root. Only the search checks that
// settings.json exists.
std::string FindAssets(const std::string& configured) {
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("PAWTOWN_ASSETS"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
      if (std::filesystem::exists(dir / "assets" / "settings.json"))
        return (dir / "assets").string();
    }
  }
#ifdef PAWTOWN_DEFAULT_ASSETS
  return PAWTOWN_DEFAULT_ASSETS;
#else
  return "assets";
#endif
}

// A fresh folder of its own, or empty when none could be made.
std::string TemporaryDataFolder() {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::string pattern = (base / "pawtown-data-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) return made;
  return {};
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
  previousCurrent_ = currentEngine;
  currentEngine = this;
  time_.SetHeadless(ExactFrames());
  config_.assetsPath = FindAssets(config_.assetsPath);
  std::error_code ec;
  if (config_.dataPath.empty()) {
    // Only a folder made here is recorded in ownedDataFolder_, because the destructor deletes that
    // folder with everything in it. A path from the config, or the shared temporary directory used
    // as fallback, must never land in this field.
    ownedDataFolder_ = TemporaryDataFolder();
    if (ownedDataFolder_.empty())
      Log::Warning("could not make a temporary data folder; using the temporary directory");
    config_.dataPath = ownedDataFolder_.empty() ? std::filesystem::temp_directory_path(ec).string()
                                                : ownedDataFolder_;
  }
  std::filesystem::create_directories(config_.dataPath, ec);
  app_.SetAssetsPath(config_.assetsPath);
  app_.SetPersistentDataPath(config_.dataPath);
  app_.SetScreenSize(config_.screenWidth, config_.screenHeight);
  if (config_.headless) app_.SetLinkOpener([](const std::string&) { return true; });
  std::string error;
  if (!settings_.Load(config_.assetsPath + "/settings.json", error)) Log::Warning(error);
  clock_.SetFixedStart(DateTime{});
  if (!ExactFrames()) clock_.UseRealTime();
  scheduler_ = std::make_unique<Scheduler>(*this);
  resources_ = std::make_unique<Resources>(config_.assetsPath);
  scenes_ = std::make_unique<SceneManager>(*this);
  persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  // Objects made before any scene loads live in an untitled scene.
  loadedScenes_.push_back(std::make_unique<Scene>("", -1));
  activeScene_ = loadedScenes_.back().get();
}

Engine::~Engine() {
  currentEngine = this;
  // Final hooks run here, so it must come before the resets: killing a component still calls
  // scheduler_->Forget, and hooks may use Engine::Current.
  TearDownAll();
  scenes_.reset();
  scheduler_.reset();
  // Services go in reverse order of creation: later ones may use earlier ones.
  while (!services_.empty()) services_.pop_back();
  // The temporary data folder is this engine's alone: nothing outlives it.
  if (!ownedDataFolder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(ownedDataFolder_, ec);
  }
  currentEngine = previousCurrent_;
}

Engine& Engine::Current() {
  if (!currentEngine) {
    Log::Error("No engine exists on this thread");
    std::abort();
  }
  return *currentEngine;
}

Engine* Engine::CurrentOrNull() {
  return currentEngine;
}

// --- Frame -------------------------------------------------------------------------------------

int Engine::AddPhaseHook(Phase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  phaseHooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemovePhaseHook(int id) {
  std::erase_if(phaseHooks_, [id](const PhaseHook& h) { return h.id == id; });
}

void Engine::RunPhase(Phase phase) {
  for (size_t i = 0; i < phaseHooks_.size(); ++i)
    if (phaseHooks_[i].phase == phase) {
      auto hook = phaseHooks_[i].hook;  // a hook may add or remove hooks
      hook();
    }
}

void Engine::DispatchList_(ListId id, void (Component::*hook)()) {
  auto& list = lists_[id];
  // Components that join during the loop wait for the next frame (after their first update).
  const size_t count = list.items.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list.items[i];
    if (c && c->started_) (c->*hook)();
  }
  // Closes the gaps left by RemoveFromLists, only after the loop so that no entry moves under it.
  // With A, null, C the survivors get slots 0 and 1 and the list shrinks to 2; listIndex_ must
  // follow, or a later removal would clear another component's slot.
  if (list.holes) {
    size_t out = 0;
    for (Component* c : list.items)
      if (c) {
        c->listIndex_[id] = static_cast<int32_t>(out);
        list.items[out++] = c;
      }
    list.items.resize(out);
    list.holes = false;
  }
}

// The order matters. RunPendingStarts comes before FixedUpdate, Update and LateUpdate because
// DispatchList_ skips components that have not started. Due calls and routines follow Update, and
// dead objects stay in memory until ReleaseDead near the end. The caller's current engine is put
// back last; if there was none, this one stays.
void Engine::Frame(double unscaledDelta) {
  Engine* previous = currentEngine;
  currentEngine = this;
  time_.BeginFrame(unscaledDelta);

  RunPhase(Phase::Input);
  scenes_->ProcessPending();
  RunPendingStarts();

  // With zero steps FixedUpdate does not run this frame; with several it runs once per step.
  // Starts are drained in each step, so a component made in step 1 can take part in step 2.
  int steps = time_.TakeFixedSteps();
  for (int i = 0; i < steps; ++i) {
    time_.EnterFixedStep();
    RunPendingStarts();
    DispatchList_(kFixedList, &Component::FixedUpdate);
    RunPhase(Phase::PhysicsStep);
    scheduler_->ResumeFixedRoutines();
    time_.LeaveFixedStep();
  }

  RunPhase(Phase::UIEvents);
  RunPendingStarts();
  DispatchList_(kUpdateList, &Component::Update);

  scheduler_->RunDueCalls();
  scheduler_->ResumeFrameRoutines();
  ProcessDelayedDestroys();

  RunPhase(Phase::Animation);
  RunPendingStarts();
  DispatchList_(kLateList, &Component::LateUpdate);
  RunPhase(Phase::Audio);
  RunPhase(Phase::UILayout);
  RunPhase(Phase::Visibility);
  DispatchList_(kGuiList, &Component::OnGUI);
  RunPhase(Phase::Render);
  scheduler_->ResumeEndOfFrameRoutines();
  ReleaseDead();
  RunPhase(Phase::FrameEnd);
  currentEngine = previous ? previous : this;
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// --- Change tracking ---------------------------------------------------------------------------

int Engine::AddChangeChannel() {
  // Channels are single bits of the uint8_t mask given to QueueChanged, so a ninth would have no
  // bit.
  if (changed_.size() >= 8) {
    Log::Error("AddChangeChannel: all 8 change channels are taken");
    std::abort();
  }
  changed_.emplace_back();
  return static_cast<int>(changed_.size()) - 1;
}

void Engine::QueueChanged(Transform& t, uint8_t channels) {
  for (size_t ch = 0; ch < changed_.size(); ++ch)
    if (channels & (1u << ch)) changed_[ch].push_back(&t);
}

void Engine::TakeChanged(int channel, std::vector<Transform*>& out) {
  out.clear();
  // Swapping hands over the whole list and leaves the channel empty. The loop below then clears
  // only this channel's bit in queued_: for channel 2 the mask is 0xFB, so marks for other
  // channels remain.
  std::swap(out, changed_[channel]);
  auto keep = static_cast<uint8_t>(~(1u << channel));
  for (Transform* t : out) t->queued_ &= keep;
}

// --- Lifecycle ---------------------------------------------------------------------------------

void Engine::AddToLists(Component& c) {
  // Entries must stand in the order of the ListId values, since the id indexes both this table and
  // lists_.
  static constexpr uint32_t kHookOf[kListCount] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate,
                                                   kHookOnGUI};
  for (int id = 0; id < kListCount; ++id) {
    if (!(c.hooks_ & kHookOf[id]) || c.listIndex_[id] >= 0) continue;
    c.listIndex_[id] = static_cast<int32_t>(lists_[id].items.size());
    lists_[id].items.push_back(&c);
  }
}

void Engine::RemoveFromLists(Component& c) {
  for (int id = 0; id < kListCount; ++id) {
    int32_t slot = c.listIndex_[id];
    if (slot < 0) continue;
    // The slot is emptied, not erased: DispatchList_ may be walking this list, and the other
    // components' listIndex_ values must stay right.
    lists_[id].items[slot] = nullptr;
    lists_[id].holes = true;
    c.listIndex_[id] = -1;
  }
}

void Engine::SendActiveState(Component& c, bool active) {
  if (!(c.hooks_ & kHookActiveState) || c.activeStateSent_ == active) return;
  c.activeStateSent_ = active;
  c.OnActiveStateChanged(active);
}

void Engine::Activate(Component& c) {
  if (c.enabledCalled_) return;
  // Set before anything is called, so a hook that enables the component again returns at once
  // instead of repeating OnEnable.
  c.enabledCalled_ = true;
  AddToLists(c);
  SendActiveState(c, true);
  // A component that has started is not queued when it is switched on again, and one still waiting
  // is not queued twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
  }
  if (c.hooks_ & kHookOnEnable) c.OnEnable();
}

void Engine::Deactivate(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  RemoveFromLists(c);
  SendActiveState(c, false);
  if (c.hooks_ & kHookOnDisable) c.OnDisable();
}

void Engine::OnComponentAttached(Component& c) {
  GameObject& go = c.GetGameObject();
  // During building nothing wakes yet; AwakeObjects does it once the group exists. On an inactive
  // object, Awake waits for OnActiveChanged.
  if (building_ > 0 || go.building_ || !go.ActiveInHierarchy()) return;
  c.awoken_ = true;
  if (c.hooks_ & kHookAwake) c.Awake();
  // Awake may have destroyed or disabled the component or switched off its object, so all three
  // are checked again.
  if (c.IsAlive() && c.enabled_ && go.ActiveInHierarchy()) Activate(c);
}

void Engine::AwakeObjects(const std::vector<GameObject*>& objects) {
  // All flags drop before the first Awake. Otherwise a hook that enables or activates a later
  // object of the group would be ignored by OnEnabledChanged and OnActiveChanged.
  for (GameObject* go : objects) go->building_ = false;
  for (GameObject* go : objects) {
    if (!go->IsAlive() || !go->ActiveInHierarchy()) continue;
    // Index loop: a creation hook may add components to its own object.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (!c.IsAlive() || c.awoken_) continue;
      c.awoken_ = true;
      if (c.hooks_ & kHookAwake) c.Awake();
      if (c.IsAlive() && c.enabled_ && go->ActiveInHierarchy()) Activate(c);
    }
  }
}

void Engine::OnActiveChanged(GameObject& go, bool nowActive) {
  if (go.building_ || building_ > 0) return;
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (!c.IsAlive()) continue;
    if (nowActive) {
      if (!c.awoken_) {
        c.awoken_ = true;
        if (c.hooks_ & kHookAwake) c.Awake();
      }
      if (c.IsAlive() && c.enabled_ && go.ActiveInHierarchy()) Activate(c);
    } else {
      Deactivate(c);
      // Routines belong to active objects; delayed calls keep their schedule.
      scheduler_->StopAll(c);
    }
  }
}

void Engine::OnEnabledChanged(Component& c) {
  GameObject& go = c.GetGameObject();
  // A component that has not woken needs nothing now: the code that wakes it reads enabled_
  // afterwards.
  if (go.building_ || building_ > 0 || !go.ActiveInHierarchy() || !c.awoken_) return;
  if (c.enabled_)
    Activate(c);
  else
    Deactivate(c);
}

void Engine::RunPendingStarts() {
  while (!pendingStarts_.empty()) {
    // Start may activate more components, which appends to pendingStarts_, so the batch is taken
    // out first and the outer loop runs until no new entries appear.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& handle : batch) {
      Component* c = handle.Get();
      if (!c) continue;
      // Cleared before the checks, so a component that is disabled at its turn loses this entry
      // but is queued again by its next Activate.
      c->startQueued_ = false;
      if (c->started_ || !c->IsActiveAndEnabled()) continue;
      c->started_ = true;
      if (c->hooks_ & kHookStart) c->Start();
    }
  }
}

// --- Objects -----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  if (parent && !parent->IsAlive()) {
    Log::Error("CreateObject: parent of '" + name + "' is destroyed");
    parent = nullptr;
  }
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, name));
  GameObject* go = owned.get();
  go->order_ = NextOrder();
  go->building_ = building_ > 0;
  // A child joins its parent's scene; an object without a parent goes to the active scene and into
  // its roots_.
  Scene* scene = parent ? parent->GetGameObject().scene_ : activeScene_;
  RegisterObject(std::move(owned), scene);
  auto transform = std::make_unique<Transform>();
  Transform* t = transform.get();
  go->transform_ = t;
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
  } else if (scene) {
    scene->roots_.push_back(go);
  }
  go->RefreshActive(false);
  go->Attach(std::move(transform), &TypeRegistry::Get().InfoFor<Transform>());
  return go;
}

void Engine::RegisterObject(std::unique_ptr<GameObject> object, Scene* scene) {
  object->scene_ = scene;
  objects_.push_back(std::move(object));
}

Scene* Engine::SceneOf(GameObject& object) const {
  return object.scene_;
}

void Engine::KillComponent(Component& c) {
  if (!c.IsAlive()) return;
  // OnDisable and OnDestroy are not called here. enabledCalled_ stays set so that ReleaseDead
  // knows OnDisable is still owed.
  c.MarkDead();
  RemoveFromLists(c);
  SendActiveState(c, false);
  scheduler_->Forget(c);
  anyDead_ = true;
}

void Engine::KillObject(GameObject& go) {
  if (!go.IsAlive()) return;
  go.MarkDead();
  for (auto& c : go.components_) KillComponent(*c);
  // Children die with their parent. Components of a dead object are not put in deadComponents_,
  // since ReleaseDead finds them through the object.
  for (Transform* child : go.transform_->children_) KillObject(child->GetGameObject());
  anyDead_ = true;
}

void Engine::Destroy(GameObject* object, double delay) {
  if (!object || !object->IsAlive()) return;
  // A handle is stored instead of the pointer, because the object may be gone before the time
  // comes. A zero or negative delay kills at once.
  if (delay > 0) {
    delayedDestroys_.emplace_back(time_.GameTime() + delay, Handle<Object>(object));
    return;
  }
  KillObject(*object);
}

void Engine::Destroy(Component* component, double delay) {
  if (!component || !component->IsAlive()) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its object ('" +
               component->GetGameObject().Name() + "')");
    return;
  }
  if (delay > 0) {
    delayedDestroys_.emplace_back(time_.GameTime() + delay, Handle<Object>(component));
    return;
  }
  KillComponent(*component);
  // Its object may live on, so ReleaseDead needs this list to find the component.
  deadComponents_.push_back(component);
}

void Engine::ProcessDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  double now = time_.GameTime();
  // Entries still waiting move to the front and due ones to the back. At a time of 10, an entry
  // for 10.0000000005 counts as due thanks to the 1e-9 margin, while one for 12 stays.
  // std::partition keeps no order, so things due in the same frame may die in any order.
  auto due = std::partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                            [now](auto& d) { return d.first > now + 1e-9; });
  std::vector<std::pair<double, Handle<Object>>> fire(
      std::make_move_iterator(due), std::make_move_iterator(delayedDestroys_.end()));
  delayedDestroys_.erase(due, delayedDestroys_.end());
  for (auto& [when, handle] : fire) {
    Object* o = handle.Get();
    if (auto* go = dynamic_cast<GameObject*>(o))
      Destroy(go);
    else if (auto* c = dynamic_cast<Component*>(o))
      Destroy(c);
  }
}

void Engine::ReleaseDead() {
  if (!anyDead_) return;
  // Reset before the hooks run, so that a Destroy inside a hook sets it again and brings on
  // another pass at the end.
  anyDead_ = false;
  auto finalHooks = [](Component& c) {
    // A component destroyed by itself whose object died too is reached twice below; this flag lets
    // its hooks run once.
    if (c.destroyDone_) return;
    c.destroyDone_ = true;
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      if (c.hooks_ & kHookOnDisable) c.OnDisable();
    }
    if (c.awoken_ && (c.hooks_ & kHookOnDestroy)) c.OnDestroy();
  };
  // Hooks first, for every dead thing, so each hook still sees the others' memory.
  for (Component* c : deadComponents_) finalHooks(*c);
  std::vector<GameObject*> deadObjects;
  for (auto& o : objects_)
    if (!o->IsAlive()) {
      deadObjects.push_back(o.get());
      for (auto& c : o->components_) finalHooks(*c);
    }
  // This reads each component's object, so it must come before dead objects are freed.
  for (Component* c : deadComponents_) c->GetGameObject().RemoveDeadComponents();
  deadComponents_.clear();
  for (GameObject* go : deadObjects) {
    Transform* parent = go->transform_->parent_;
    // Only links held by survivors need cutting: a dead parent is freed in the same pass, and only
    // objects without a parent are looked for in roots_.
    if (parent && parent->GetGameObject().IsAlive()) std::erase(parent->children_, go->transform_);
    if (!parent && go->scene_) std::erase(go->scene_->roots_, go);
  }
  // Changed transforms of the dead must not outlive their memory.
  for (auto& list : changed_) std::erase_if(list, [](const Transform* t) { return !t->IsAlive(); });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
  // Hooks above may have destroyed more.
  if (anyDead_) ReleaseDead();
}

void Engine::TearDownAll() {
  for (auto& o : objects_)
    if (o->IsAlive() && !o->transform_->parent_) KillObject(*o);
  ReleaseDead();
  delayedDestroys_.clear();
}

GameObject* Engine::FindObject(const std::string& nameOrPath) const {
  bool isPath = nameOrPath.find('/') != std::string::npos;
  std::string path = nameOrPath;
  // A slash anywhere makes it a path, and one leading slash is dropped: "/Town/House" is compared
  // as "Town/House". A name without a slash is compared with Name() alone, and the earliest match
  // in objects_ wins.
  if (isPath && path[0] == '/') path = path.substr(1);
  for (auto& o : objects_) {
    if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
    if (isPath ? (o->Path() == path) : (o->Name() == nameOrPath)) return o.get();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o->IsAlive() && o->ActiveInHierarchy() && o->Tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->IsAlive() && o->ActiveInHierarchy() && o->Tag() == tag) out.push_back(o.get());
  return out;
}

Component* Engine::FindObjectOfType(const std::string& typeName, bool includeInactive) const {
  for (auto& o : objects_) {
    if (!o->IsAlive() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    if (Component* c = o->GetComponent(typeName)) return c;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->IsAlive()) out.push_back(o.get());
  return out;
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : loadedScenes_) out.push_back(s.get());
  return out;
}

void Engine::ReplaceScenes(std::unique_ptr<Scene> scene) {
  // The old scenes go completely before the new one is built: their objects' final hooks run
  // now, not at the end of the frame.
  for (auto& o : objects_)
    if (o->IsAlive() && o->scene_ != persistentScene_.get() && !o->transform_->parent_)
      KillObject(*o);
  // This must precede clearing loadedScenes_, because it still edits roots_ of the scenes the dead
  // objects belong to.
  ReleaseDead();
  loadedScenes_.clear();
  loadedScenes_.push_back(std::move(scene));
  activeScene_ = loadedScenes_.back().get();
}

GameObject* Engine::Instantiate(const std::string& templatePath, Transform* parent) {
  std::string error;
  auto data = resources_->LoadTemplate(templatePath, error);
  if (!data) {
    Log::Error("Instantiate: no template '" + templatePath + "': " + error);
    return nullptr;
  }
  SceneLoader loader(*this);
  return loader.BuildTemplate(*data, resources_->TemplateFile(templatePath), parent, nullptr,
                              nullptr);
}

GameObject* Engine::Instantiate(const std::string& templatePath, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
  std::string error;
  auto data = resources_->LoadTemplate(templatePath, error);
  if (!data) {
    Log::Error("Instantiate: no template '" + templatePath + "': " + error);
    return nullptr;
  }
  SceneLoader loader(*this);
  return loader.BuildTemplate(*data, resources_->TemplateFile(templatePath), parent, &position,
                              &rotation);
}

// --- Application events ------------------------------------------------------------------------

void Engine::SendApplication(const std::function<void(Component&)>& fn) {
  Engine* previous = currentEngine;
  currentEngine = this;
  // Walks a snapshot, so objects made by a hook do not get this event. Disabled components and
  // inactive objects are not left out: having woken is enough.
  for (GameObject* go : AllObjects())
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.IsAlive() && (c.hooks_ & kHookApplication) && c.awoken_) fn(c);
    }
  currentEngine = previous ? previous : this;
}

void Engine::SendPause(bool paused) {
  // Set first, so a hook that asks IsPaused sees the new value.
  app_.SetPausedFlag(paused);
  SendApplication([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SendFocus(bool focused) {
  app_.SetFocusedFlag(focused);
  SendApplication([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::SendQuit() {
  SendApplication([](Component& c) { c.OnApplicationQuit(); });
}

void Engine::AddStateSection(const std::string& key, std::function<nlohmann::json()> writer) {
  // A known key keeps its place and gets the new writer, so each key stands once in the list.
  for (auto& [k, w] : stateSections_)
    if (k == key) {
      w = std::move(writer);
      return;
    }
  stateSections_.emplace_back(key, std::move(writer));
}

}  // namespace pt
