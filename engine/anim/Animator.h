#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/Pose.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

class Renderer;

// Plays an animator controller on the object's children: parameters drive transitions
// between states, states pose named child transforms with procedural clips, and state
// behaviours hear about states being entered and left. Advances once per frame, after the
// per-frame hooks and routines (see docs/animation.md for the exact rules).
class Animator : public Component {
 public:
  // What an animator does while none of the renderers below it is visible to a camera.
  enum class CullingMode : int32_t {
    AlwaysAnimate = 0,         // poses its bones anyway
    CullUpdateTransforms = 1,  // advances its states and root motion, leaves the bones still
  };

  // --- Data fields ---
  std::string controller;  // "Dog" is assets/animators/Dog.json
  float speed = 1;
  bool applyRootMotion = false;
  // Logs every state change of this animator, for authors (PAWTOWN_ANIMATOR_LOG does it for
  // many animators at once, see AnimationSystem).
  bool logStates = false;
  // Visibility is the last visibility pass's (the frame before); the renderers are those below
  // the animator when its bones are bound (Rebind finds them again).
  CullingMode cullingMode = CullingMode::AlwaysAnimate;

  static void Reflect(TypeBuilder<Animator>& t);
  static int32_t StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  void Awake() override;
  void OnEnable() override;
  void DumpState(nlohmann::json& entry) const override;

  // Uses a controller made in code (tests, tools) instead of the `controller` file.
  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* Controller();
  // Rebuilds from the controller: parameters to defaults, layers to their default states on
  // the next step, behaviours made afresh, bones found again.
  void Rebind();

  // --- Parameters (an unknown name or a wrong kind logs one warning per name) ---
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetBool(const std::string& name);
  float GetFloat(const std::string& name);
  int GetInteger(const std::string& name);
  bool HasParameter(const std::string& name);

  // --- States ---
  int LayerCount();
  std::string GetLayerName(int layer);
  int GetLayerIndex(const std::string& name);
  float GetLayerWeight(int layer);
  void SetLayerWeight(int layer, float weight);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  // The destination during a transition; an empty info otherwise.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
  bool IsInTransition(int layer);
  // Switches `layer` to a state by name or path at the next step, without a transition.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
  void PlayState(const std::string& state) { Play(state); }

  // Whether the last step posed the bones (false while culled).
  bool PosedLastStep() const { return posed_; }

  // --- Root motion of the last step ---
  Quat DeltaRotation() const { return deltaRotation_; }
  Vec3 DeltaPosition() const { return deltaPosition_; }  // world space

  // One line for authors: the object, then per layer the current state, its tag and
  // normalized time, and the next state with the transition's progress.
  std::string Describe() const;
  // Logs Describe(); scripted input can call it by name to see an animator at a given frame.
  void LogDescription();

  // --- Engine internals ---
  // One animator step of `dt` seconds of game time.
  void Step(float dt);
  // Writes the last step's root motion to the transform (when no component takes it over).
  void ApplyBuiltinRootMotion();

 private:
  struct Playing {
    int state = -1;
    float time = 0;  // normalized
    float previous = 0;
  };
  struct LayerRun {
    Playing current, next;
    const AnimatorTransition* transition = nullptr;
    float elapsed = 0;
    float weight = 1;
    bool started = false;
    int pendingPlay = -1;
    float pendingTime = 0;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> stateBehaviours;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> machineBehaviours;
    std::vector<bool> heard;  // per state: some behaviour hears its hooks
  };
  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };

  bool EnsureBound();
  int Parameter(const std::string& name, AnimatorParameterType type, const char* call);
  bool Warn(const std::string& key, const std::string& message);
  bool CheckLayer(int layer, const char* call);
  AnimatorStateInfo Info(int layer, const Playing& p) const;
  float StateSpeed(const AnimatorStateDef& s) const;
  void Advance(int layerIndex, Playing& p, float dt);
  void StepLayer(int layerIndex, float dt);
  const AnimatorTransition* Choose(int layerIndex);
  bool Passes(int layerIndex, const AnimatorTransition& t, bool checkExitTime) const;
  bool ExitTimeReached(const AnimatorStateDef& s, const Playing& p, float exitTime) const;
  void Consume(const AnimatorTransition& t);
  // Follows machine entries (running their enter hooks) down to a state.
  int EnterMachine(int layerIndex, int machine);
  int Destination(int layerIndex, const AnimatorTransition& t, int fromState);
  void Begin(int layerIndex, const AnimatorTransition& t);
  void Finish(int layerIndex);
  using StateHook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);
  void ForEachBehaviour(int layerIndex, const Playing& p, StateHook hook);
  void EnterState(int layerIndex, const Playing& p);
  void ExitState(int layerIndex, const Playing& p);
  bool Logging() const;
  void LogState(int layerIndex, const std::string& what) const;
  // The pose of every layer (unless `bones` is false) and the root motion of the step.
  void BuildPose(float dt, bool bones);
  bool Seen() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::string boundPath_;
  bool codeController_ = false;
  bool bound_ = false;
  bool registered_ = false;
  bool inStep_ = false;
  std::vector<ParameterValue> values_;
  std::vector<LayerRun> layers_;
  std::set<std::string> warned_;
  BoneBinding bones_;
  std::vector<Handle<Renderer>> renderers_;  // for culling
  bool posed_ = false;
  Pose pose_, layerPose_, nextPose_;
  Quat deltaRotation_{1, 0, 0, 0};
  Vec3 deltaPosition_{0};
};

}  // namespace pt
