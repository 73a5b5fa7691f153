/*
 * Runs a layered state machine and turns it into a bone pose and root motion. EnsureBound builds
 * the per-object run data from a shared controller; the parameter and layer calls go through it,
 * so they work before the first step. Step takes the layers in order, each advancing its clocks,
 * then finishing or choosing a transition, then updating behaviours, and BuildPose afterwards
 * mixes the layers. Play and the setters only store what a later layer step reads. The controller
 * must not change while layers step, because running transitions point into it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace pt {

PT_REGISTER_COMPONENT(Animator);

namespace {
// Limit on nested machines entered in one go, so defaults that lead round in a circle still end.
constexpr int kMaxMachineDepth = 32;
}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("logStates", &Animator::logStates)
      .Field("cullingMode", &Animator::cullingMode)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("Play", &Animator::PlayState)
      .Method("Rebind", &Animator::Rebind)
      .Method("LogDescription", &Animator::LogDescription);
}

void Animator::Awake() {
  if (!registered_) {
    registered_ = true;
    GetEngine().GetService<AnimationSystem>().Add(*this);
  }
}

void Animator::OnEnable() {
  Awake();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  // A behaviour may call this from inside StepLayer, which holds references into the controller;
  // replacing it there could leave them dangling.
  if (inStep_) {
    Log::Error("Animator on '" + GetGameObject().Path() +
               "': the controller cannot change during the animator's own step; ignored");
    return;
  }
  controller_ = std::move(c);
  // From here on EnsureBound ignores the controller field, and the cleared bound_ makes it rebuild
  // layers and values on its next call.
  codeController_ = true;
  bound_ = false;
}

const AnimatorController* Animator::Controller() {
  EnsureBound();
  return controller_.get();
}

void Animator::Rebind() {
  if (inStep_) {
    Log::Error("Animator on '" + GetGameObject().Path() +
               "': Rebind cannot run during the animator's own step; ignored");
    return;
  }
  bound_ = false;
  // Makes the next step look up the child bones and renderers afresh.
  bones_.Clear();
}

bool Animator::EnsureBound() {
  // Mid-step calls from behaviours use the present controller; a rebuild here would destroy the
  // layers being stepped.
  if (inStep_) return controller_ != nullptr;
  if (!codeController_ && boundPath_ != controller) {
    // Stored before the load, so a name that fails is not tried again until the field changes.
    boundPath_ = controller;
    controller_ = controller.empty()
                      ? nullptr
                      : GetEngine().GetService<AnimationSystem>().LoadController(controller);
    if (!controller_ && !controller.empty())
      Log::Error("Animator on '" + GetGameObject().Path() + "': controller \"" + controller +
                 "\" could not be read; the animator stays still");
    bound_ = false;
    bones_.Clear();
  }
  if (bound_) return controller_ != nullptr;
  bound_ = true;
  layers_.clear();
  values_.clear();
  bones_.Clear();
  if (!controller_) return false;
  // values_ has the same order as the controller's parameters, so one index serves both.
  for (const auto& p : controller_->parameters)
    values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  std::vector<std::string> ignored;  // reported when the file was read
  const auto& registry = BehaviourRegistry::Get();
  layers_.resize(controller_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayerDef& def = controller_->layers[i];
    LayerRun& run = layers_[i];
    run.weight = def.weight;
    run.stateBehaviours.resize(def.states.size());
    run.machineBehaviours.resize(def.machines.size());
    for (size_t s = 0; s < def.states.size(); ++s)
      for (const auto& data : def.states[s].behaviours)
        if (auto b = registry.Create(data.type, data.fields, controller_->file, ignored))
          run.stateBehaviours[s].push_back(std::move(b));
    for (size_t m = 0; m < def.machines.size(); ++m)
      for (const auto& data : def.machines[m].behaviours)
        if (auto b = registry.Create(data.type, data.fields, controller_->file, ignored))
          run.machineBehaviours[m].push_back(std::move(b));
    // Which states any behaviour hears, so that the others skip building state infos.
    run.heard.assign(def.states.size(), false);
    // A state is heard when it or a machine around it has behaviours. The walk climbs parents
    // until a negative index ends it.
    for (size_t s = 0; s < def.states.size(); ++s) {
      bool any = !run.stateBehaviours[s].empty();
      for (int m = def.states[s].machine; m >= 0 && !any; m = def.machines[m].parent)
        any = !run.machineBehaviours[m].empty();
      run.heard[s] = any;
    }
  }
  const size_t slots = controller_->bones.size();
  pose_.assign(slots, {});
  layerPose_.assign(slots, {});
  nextPose_.assign(slots, {});
  return true;
}

bool Animator::Warn(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) Log::Warning(message);
  return false;
}

// Turns a name into an index into values_, or -1 after a warning when there is no controller, no
// such parameter or another type. The setters then do nothing and the getters return false or
// zero. Warnings are keyed by name alone, so one name warns once whatever the call.
int Animator::Parameter(const std::string& name, AnimatorParameterType type, const char* call) {
  const std::string who = "Animator on '" + GetGameObject().Path() + "': ";
  if (!EnsureBound()) {
    Warn(name, who + call + "(\"" + name + "\") ignored: no controller");
    return -1;
  }
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    Warn(name, who + call + ": no parameter \"" + name + "\" in " + controller_->file);
    return -1;
  }
  const AnimatorParameterType actual = controller_->parameters[index].type;
  // Bool and Trigger share the b field yet count as different types, so SetBool on a trigger is
  // refused.
  if (actual != type) {
    Warn(name, who + call + ": parameter \"" + name + "\" is a " +
                   AnimatorParameterTypeName(actual) + ", not a " +
                   AnimatorParameterTypeName(type));
    return -1;
  }
  return index;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[i].b = value;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
    values_[i].f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
    values_[i].i = value;
}
void Animator::SetTrigger(const std::string& name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
    values_[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
    values_[i].b = false;
}
bool Animator::GetBool(const std::string& name) {
  int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[i].b;
}
float Animator::GetFloat(const std::string& name) {
  int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i].f : 0.0f;
}
int Animator::GetInteger(const std::string& name) {
  int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? values_[i].i : 0;
}
bool Animator::HasParameter(const std::string& name) {
  return EnsureBound() && controller_->FindParameter(name) >= 0;
}

bool Animator::CheckLayer(int layer, const char* call) {
  if (!EnsureBound()) return false;
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  Warn(std::string("layer:") + call, "Animator on '" + GetGameObject().Path() + "': " + call +
                                         ": no layer " + std::to_string(layer) + " in " +
                                         controller_->file);
  return false;
}

int Animator::LayerCount() {
  return EnsureBound() ? static_cast<int>(layers_.size()) : 0;
}
std::string Animator::GetLayerName(int layer) {
  return CheckLayer(layer, "GetLayerName") ? controller_->layers[layer].name : std::string();
}
int Animator::GetLayerIndex(const std::string& name) {
  if (!EnsureBound()) return -1;
  for (size_t i = 0; i < controller_->layers.size(); ++i)
    if (controller_->layers[i].name == name) return static_cast<int>(i);
  return -1;
}
float Animator::GetLayerWeight(int layer) {
  return CheckLayer(layer, "GetLayerWeight") ? (layer == 0 ? 1.0f : layers_[layer].weight) : 0.0f;
}
void Animator::SetLayerWeight(int layer, float weight) {
  if (CheckLayer(layer, "SetLayerWeight")) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::StateSpeed(const AnimatorStateDef& s) const {
  // A state speed of 2 with a parameter at 0.5 gives 1; a negative parameter index means no
  // parameter.
  return s.speed * (s.speedParameter >= 0 ? values_[s.speedParameter].f : 1.0f);
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
  AnimatorStateInfo info;
  if (!controller_ || p.state < 0) return info;
  const AnimatorStateDef& s = controller_->layers[layer].states[p.state];
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.tagHash = s.tagHash;
  info.name = s.name;
  info.fullPath = s.fullPath;
  info.tag = s.tag;
  info.normalizedTime = p.time;
  info.speed = StateSpeed(s);
  // Seconds for one pass at the state's speed: length 2 at speed -4 reports 0.5. At speed zero the
  // plain length is given, to avoid dividing by zero.
  info.length = info.speed != 0 ? s.length / std::fabs(info.speed) : s.length;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  if (!CheckLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
  return Info(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
  if (!CheckLayer(layer, "GetNextAnimatorStateInfo")) return {};
  const LayerRun& run = layers_[layer];
  return run.transition ? Info(layer, run.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) {
  return CheckLayer(layer, "IsInTransition") && layers_[layer].transition != nullptr;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!CheckLayer(layer, "Play")) return;
  const AnimatorLayerDef& def = controller_->layers[layer];
  // In layer Base, a state Run with full path Base.Ground.Run is found by Run, by the full path or
  // by Ground.Run. The first match in state order wins, so a short name used twice needs its path.
  for (size_t s = 0; s < def.states.size(); ++s) {
    const AnimatorStateDef& st = def.states[s];
    if (st.name == state || st.fullPath == state || st.fullPath == def.name + "." + state) {
      // Only queued: StepLayer takes it, and a second Play on the layer before then replaces the
      // first.
      layers_[layer].pendingPlay = static_cast<int>(s);
      layers_[layer].pendingTime = normalizedTime;
      return;
    }
  }
  Warn("play:" + state, "Animator on '" + GetGameObject().Path() + "': Play: no state \"" + state +
                            "\" in layer \"" + def.name + "\" of " + controller_->file);
}

// --- Stepping ----------------------------------------------------------------------------------

void Animator::Step(float dt) {
  if (!EnsureBound()) return;
  if (!bones_.Bound()) {
    std::vector<std::string> missing = bones_.Bind(GetTransform(), controller_->bones);
    // The flag sits in the shared controller, so many objects using it give one report between
    // them.
    if (!missing.empty() && !controller_->missingBonesReported) {
      controller_->missingBonesReported = true;
      std::string list;
      for (const auto& m : missing) list += (list.empty() ? "\"" : ", \"") + m + "\"";
      Log::Warning(controller_->file + ": '" + GetGameObject().Path() + "' has no child " + list +
                   "; poses of missing bones are skipped");
    }
    renderers_.clear();
    for (Renderer* r : GetGameObject().GetComponentsInChildren<Renderer>(true))
      renderers_.emplace_back(r);
  }
  inStep_ = true;
  const float scaled = dt * speed;
  for (size_t i = 0; i < layers_.size(); ++i) StepLayer(static_cast<int>(i), scaled);
  inStep_ = false;
  // States, behaviours and root motion go on out of sight; culling skips just the sampling and
  // writing of bones.
  posed_ = cullingMode == CullingMode::AlwaysAnimate || Seen();
  BuildPose(scaled, posed_);
  if (posed_) bones_.Apply(pose_);
}

bool Animator::Seen() const {
  for (const auto& h : renderers_)
    if (const Renderer* r = h.Get(); r && r->IsVisible()) return true;
  return false;
}

void Animator::Advance(int layerIndex, Playing& p, float dt) {
  const AnimatorStateDef& s = controller_->layers[layerIndex].states[p.state];
  p.previous = p.time;
  // Time is counted in passes, not seconds: with dt 0.5, speed 2 and length 4 it grows by 0.25.
  // Loops run on past 1, so 2.25 is a quarter into the third pass. previous keeps the step's start
  // for ExitTimeReached.
  p.time += dt * StateSpeed(s) / s.length;
}

void Animator::StepLayer(int i, float dt) {
  LayerRun& run = layers_[i];
  if (run.pendingPlay >= 0) {
    Playing target{run.pendingPlay, run.pendingTime, run.pendingTime};
    // Cleared before the hooks run, so a Play from inside one is kept for the next step.
    run.pendingPlay = -1;
    if (run.started) {
      Playing old = run.current;
      // Play cuts a blend short: both the incoming and the outgoing state get their exit call.
      // current already holds the target by then, so a hook that asks for the state sees the new
      // one.
      if (run.transition) {
        Playing dropped = run.next;
        run.transition = nullptr;
        run.next = {};
        run.current = target;
        ExitState(i, dropped);
      }
      run.current = target;
      ExitState(i, old);
    }
    run.started = true;
    run.current = target;
    LogState(i, "plays " + controller_->layers[i].states[target.state].name);
    EnterState(i, target);
  }
  if (!run.started) {
    // Set before entering, so a layer whose machines lead nowhere is not entered again each step.
    run.started = true;
    const int s = EnterMachine(i, 0);
    if (s < 0) return;
    run.current = {s, 0, 0};
    LogState(i, "starts in " + controller_->layers[i].states[s].name);
    EnterState(i, run.current);
  }
  if (run.current.state < 0) return;
  Advance(i, run.current, dt);
  if (run.transition) {
    Advance(i, run.next, dt);
    run.elapsed += dt;
    if (run.elapsed >= run.transition->duration) Finish(i);
  }
  // A running blend cannot be interrupted, except by Play. One that finished just above leaves
  // room for a new transition in the same step.
  if (!run.transition)
    if (const AnimatorTransition* t = Choose(i)) Begin(i, *t);
  // Comes last, so a state entered in this step gets OnStateEnter first and then an update at
  // once.
  ForEachBehaviour(i, run.current, &StateMachineBehaviour::OnStateUpdate);
  if (run.transition) ForEachBehaviour(i, run.next, &StateMachineBehaviour::OnStateUpdate);
}

// For a loop with e 0.75, a step from 1.7 to 1.8 fires, since the floors of 0.95 and 1.05 are 0
// and 1; the next, to 1.9, does not, as both are 1. With e 2.5 it fires in the step that passes
// 2.5, not in later passes. The test for zero or more keeps out times before the first pass gets
// to e, which matters when a state starts at a negative time.
bool Animator::ExitTimeReached(const AnimatorStateDef& s, const Playing& p, float e) const {
  // A state that plays once holds its last pose, so it may leave at any step past the time.
  if (!s.loop) return p.time >= e;
  // Looping past the first pass: only in the step that crosses the time.
  if (e > 1) return p.previous < e && p.time >= e;
  // Looping, up to 1: in the step that crosses that point of each pass.
  return std::floor(p.time - e) >= 0 && std::floor(p.time - e) > std::floor(p.previous - e);
}

// All conditions must hold, and a transition without any passes at once, or when its exit time is
// reached. Entry transitions are tested without exit time, because no state has been picked yet.
bool Animator::Passes(int i, const AnimatorTransition& t, bool checkExitTime) const {
  if (checkExitTime && t.hasExitTime) {
    const Playing& p = layers_[i].current;
    if (!ExitTimeReached(controller_->layers[i].states[p.state], p, t.exitTime)) return false;
  }
  for (const AnimatorCondition& c : t.conditions) {
    const ParameterValue& v = values_[c.parameter];
    const bool isFloat = controller_->parameters[c.parameter].type == AnimatorParameterType::Float;
    const float value = isFloat ? v.f : static_cast<float>(v.i);
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v.b;
        break;
      case ConditionMode::IfNot:
        ok = !v.b;
        break;
      case ConditionMode::Greater:
        ok = value > c.threshold;
        break;
      case ConditionMode::Less:
        ok = value < c.threshold;
        break;
      case ConditionMode::Equals:
        // Compared as whole numbers, with the threshold rounded first, 2.6 to 3.
        ok = v.i == static_cast<int>(std::lround(c.threshold));
        break;
      case ConditionMode::NotEqual:
        ok = v.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// The first passing transition wins, so list order is priority: any-state ones, then the state's
// own, then those of the enclosing machines from the inside out.
const AnimatorTransition* Animator::Choose(int i) {
  const AnimatorLayerDef& def = controller_->layers[i];
  const int current = layers_[i].current.state;
  const int machine = def.states[current].machine;
  for (const AnimatorTransition& t : def.anyState) {
    // Without this, an any-state transition whose condition stays true would restart its own state
    // over and over. For a machine as target, already being inside it counts as being there.
    if (!t.canTransitionToSelf &&
        (t.destState == current ||
         (t.destMachine >= 0 && def.MachineWithin(machine, t.destMachine))))
      continue;
    if (Passes(i, t, true)) return &t;
  }
  for (const AnimatorTransition& t : def.states[current].transitions)
    if (Passes(i, t, true)) return &t;
  // Stops before machine 0, the root, whose transitions are not looked at.
  for (int m = machine; m > 0; m = def.machines[m].parent)
    for (const AnimatorTransition& t : def.machines[m].transitions)
      if (Passes(i, t, true)) return &t;
  return nullptr;
}

void Animator::Consume(const AnimatorTransition& t) {
  // Only triggers named by the transition taken are reset; one that no transition used stays set
  // until one does or ResetTrigger clears it.
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
      values_[c.parameter].b = false;
}

// Walks down from a machine to a state that can play, and returns its index or -1. Each machine on
// the way gets its enter call before its entry transitions are tested, so a behaviour can still
// set a parameter that decides the route.
int Animator::EnterMachine(int i, int machine) {
  const AnimatorLayerDef& def = controller_->layers[i];
  for (int depth = 0; depth < kMaxMachineDepth && machine >= 0; ++depth) {
    const StateMachineDef& m = def.machines[machine];
    for (auto& b : layers_[i].machineBehaviours[machine])
      b->OnStateMachineEnter(*this, m.fullPathHash);
    int state = m.defaultState, next = m.defaultMachine;
    // The first passing entry transition replaces both defaults. If it names a state, that ends
    // the walk; if a machine, the loop goes down into it.
    for (const AnimatorTransition& t : m.entry)
      if (Passes(i, t, false)) {
        Consume(t);
        state = t.destState;
        next = t.destMachine;
        break;
      }
    if (state >= 0) return state;
    machine = next;
  }
  Warn("machine:" + def.name,
       controller_->file + ": layer \"" + def.name + "\": a state machine leads to no state");
  return -1;
}

// Both targets negative means leaving the current machine: its exit call is made, then the parent
// is entered through its own entry choice. Leaving machine 2 with parent 1 enters machine 1;
// leaving the root enters the root again.
int Animator::Destination(int i, const AnimatorTransition& t, int fromState) {
  if (t.destState >= 0) return t.destState;
  if (t.destMachine >= 0) return EnterMachine(i, t.destMachine);
  const AnimatorLayerDef& def = controller_->layers[i];
  const int machine = def.states[fromState].machine;
  for (auto& b : layers_[i].machineBehaviours[machine])
    b->OnStateMachineExit(*this, def.machines[machine].fullPathHash);
  return EnterMachine(i, machine > 0 ? def.machines[machine].parent : 0);
}

void Animator::Begin(int i, const AnimatorTransition& t) {
  LayerRun& run = layers_[i];
  // Spent before the destination is worked out, so the same trigger cannot also pick an entry
  // transition in the target machine. It stays spent even if no state is found.
  Consume(t);
  const int dest = Destination(i, t, run.current.state);
  if (dest < 0) return;
  const Playing next{dest, t.offset, t.offset};
  if (Logging()) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", t.duration);
    const auto& states = controller_->layers[i].states;
    LogState(i, states[run.current.state].name + " -> " + states[dest].name + " (" + t.label +
                    ", " + seconds + ")");
  }
  // An instant change skips the blend: current is swapped first, then the old state exits and the
  // new one enters.
  if (t.duration <= 0) {
    const Playing old = run.current;
    run.current = next;
    ExitState(i, old);
    EnterState(i, next);
    return;
  }
  // In a blend the new state enters now, while the old one stays current and gets its exit call in
  // Finish. The pointer refers to the controller's own list, so the controller must outlive the
  // blend.
  run.transition = &t;
  run.elapsed = 0;
  run.next = next;
  EnterState(i, next);
}

void Animator::Finish(int i) {
  LayerRun& run = layers_[i];
  const Playing old = run.current;
  run.current = run.next;
  run.next = {};
  run.transition = nullptr;
  LogState(i, "in " + controller_->layers[i].states[run.current.state].name);
  ExitState(i, old);
}

void Animator::ForEachBehaviour(int i, const Playing& p, StateHook hook) {
  if (p.state < 0 || !layers_[i].heard[p.state]) return;
  // Built once before the calls, so the behaviours see the same values even if one of them changes
  // a speed parameter.
  const AnimatorStateInfo info = Info(i, p);
  const AnimatorLayerDef& def = controller_->layers[i];
  // The state's own behaviours, then those of each machine around it, innermost first.
  for (auto& b : layers_[i].stateBehaviours[p.state]) (b.get()->*hook)(*this, info, i);
  for (int m = def.states[p.state].machine; m >= 0; m = def.machines[m].parent)
    for (auto& b : layers_[i].machineBehaviours[m]) (b.get()->*hook)(*this, info, i);
}

void Animator::EnterState(int i, const Playing& p) {
  ForEachBehaviour(i, p, &StateMachineBehaviour::OnStateEnter);
}

void Animator::ExitState(int i, const Playing& p) {
  ForEachBehaviour(i, p, &StateMachineBehaviour::OnStateExit);
}

bool Animator::Logging() const {
  if (logStates) return true;
  const auto* system = GetEngine().FindService<AnimationSystem>();
  return system && system->LogsSomeStates() && system->LogsStatesOf(GetGameObject().Path());
}

void Animator::LogState(int i, const std::string& what) const {
  if (!Logging()) return;
  Log::Info("Animator '" + GetGameObject().Path() + "' layer \"" + controller_->layers[i].name +
            "\": " + what);
}

void Animator::LogDescription() {
  // Describe is const and cannot bind, so binding is done here first.
  EnsureBound();
  Log::Info("Animator " + Describe());
}

// Gives a line such as Yard/Dog: [Base] Walk #move 0.40 -> Run 50%. The number is the state's time
// in passes and the percentage the progress of the blend.
std::string Animator::Describe() const {
  std::string out = GetGameObject().Path() + ":";
  if (!controller_) return out + " (no controller)";
  char buffer[96];
  for (size_t i = 0; i < layers_.size(); ++i) {
    const LayerRun& run = layers_[i];
    out += " [" + controller_->layers[i].name + "] ";
    if (run.current.state < 0) {
      out += "(not started)";
      continue;
    }
    const AnimatorStateDef& s = controller_->layers[i].states[run.current.state];
    std::snprintf(buffer, sizeof buffer, " %.2f", run.current.time);
    out += s.name + (s.tag.empty() ? "" : " #" + s.tag) + buffer;
    if (run.transition) {
      const float t = run.transition->duration > 0 ? run.elapsed / run.transition->duration : 1;
      std::snprintf(buffer, sizeof buffer, " %.0f%%", 100 * std::clamp(t, 0.0f, 1.0f));
      out += " -> " + controller_->layers[i].states[run.next.state].name + buffer;
    }
  }
  return out;
}

// Samples the layers into pose_ from the first up, and works out the root motion of the step. With
// bones false only the root motion is computed, so an unseen object still moves.
void Animator::BuildPose(float dt, bool bones) {
  for (auto& b : pose_) b = {};
  Vec3 turn(0), drift(0);
  for (size_t i = 0; i < layers_.size(); ++i) {
    const LayerRun& run = layers_[i];
    if (run.current.state < 0) continue;
    const AnimatorLayerDef& def = controller_->layers[i];
    auto sample = [&](const Playing& p, Pose& out) {
      for (auto& b : out) b = {};
      const AnimatorStateDef& s = def.states[p.state];
      if (!s.clip) return;
      // A loop keeps the fraction, 2.25 giving 0.25 and -0.25 giving 0.75; a state that plays once
      // holds its first or last pose outside 0 to 1.
      const float u = s.loop ? p.time - std::floor(p.time) : std::clamp(p.time, 0.0f, 1.0f);
      pose::Sample(*s.clip, s.boneSlots, u, out);
    };
    auto rootRates = [&](const Playing& p, Vec3& rot, Vec3& pos, float w) {
      const AnimatorStateDef& s = def.states[p.state];
      if (!s.clip) return;
      const float k = StateSpeed(s) * w;
      rot += s.clip->rootRotation * k;
      pos += s.clip->rootPosition * k;
    };
    float t = 0;
    if (run.transition)
      t = run.transition->duration > 0
              ? std::clamp(run.elapsed / run.transition->duration, 0.0f, 1.0f)
              : 1.0f;
    if (bones) {
      sample(run.current, layerPose_);
      if (run.transition) {
        sample(run.next, nextPose_);
        pose::CrossFade(layerPose_, nextPose_, t);
      }
      // The first layer is laid down at full weight even if marked additive, since there is
      // nothing below it to add to.
      if (i > 0 && def.additive)
        pose::Add(pose_, layerPose_, run.weight);
      else
        pose::Overlay(pose_, layerPose_, i == 0 ? 1.0f : run.weight);
    }
    // Only the first layer moves the object. A quarter into a blend, root speeds of 2 and 4 give 2
    // * 0.75 + 4 * 0.25 = 2.5.
    if (i == 0) {
      rootRates(run.current, turn, drift, 1 - t);
      if (run.transition) rootRates(run.next, turn, drift, t);
    }
  }
  // Exact identity values when nothing moves let ApplyBuiltinRootMotion leave the transform
  // untouched.
  deltaRotation_ = turn == Vec3(0) ? Quat(1, 0, 0, 0) : math::Euler(turn * dt);
  // The drift is in the object's own axes, so it is turned by its present rotation, before this
  // step's turn is applied.
  deltaPosition_ = drift == Vec3(0) ? Vec3(0) : GetTransform().Rotation() * (drift * dt);
}

void Animator::ApplyBuiltinRootMotion() {
  if (!applyRootMotion) return;
  Transform& t = GetTransform();
  if (deltaPosition_ != Vec3(0)) t.SetPosition(t.Position() + deltaPosition_);
  if (deltaRotation_ != Quat(1, 0, 0, 0)) t.SetRotation(t.Rotation() * deltaRotation_);
}

// --- State dump ---------------------------------------------------------------------------------

void Animator::DumpState(nlohmann::json& entry) const {
  nlohmann::json params = nlohmann::json::object();
  // Sizes may differ while a new controller is not bound yet; the values then do not belong to its
  // parameters, so none are written.
  if (controller_ && values_.size() == controller_->parameters.size())
    for (size_t i = 0; i < values_.size(); ++i) {
      const AnimatorParameter& p = controller_->parameters[i];
      if (p.type == AnimatorParameterType::Float)
        params[p.name] = values_[i].f;
      else if (p.type == AnimatorParameterType::Int)
        params[p.name] = values_[i].i;
      else
        params[p.name] = values_[i].b;
    }
  entry["parameters"] = std::move(params);
  auto describe = [&](int layer, const Playing& p) {
    const AnimatorStateInfo info = Info(layer, p);
    return nlohmann::json{
        {"name", info.name}, {"tag", info.tag}, {"normalizedTime", info.normalizedTime}};
  };
  if (!layers_.empty() && layers_[0].current.state >= 0) {
    entry["state"] = describe(0, layers_[0].current);
    if (layers_[0].transition) entry["nextState"] = describe(0, layers_[0].next);
  } else {
    // Same keys as for a real state, so a reader finds one shape before the first step too.
    entry["state"] = nlohmann::json{{"name", ""}, {"tag", ""}, {"normalizedTime", 0.0}};
  }
}

}  // namespace pt
