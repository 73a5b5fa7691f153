#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/ProceduralClip.h"

namespace pt {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// "float", "int", "bool" or "trigger": the names controller files use.
const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

// A way out of a state (or from any state, or from a machine's entry).
struct AnimatorTransition {
  int destState = -1;    // a state of the layer, or
  int destMachine = -1;  // a state machine entered through its entry, or
  bool toExit = false;   // the exit of the machine holding the source state
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;               // normalized time of the source state
  float duration = 0;               // seconds of crossfade; 0 switches at once
  float offset = 0;                 // normalized time the destination starts at
  bool canTransitionToSelf = true;  // any-state transitions only
  std::string label;                // "Walk -> Run", for logs
};

struct BehaviourData {
  std::string type;
  nlohmann::json fields;
};

struct AnimatorStateDef {
  std::string name, fullPath, tag;
  int32_t nameHash = 0, fullPathHash = 0, tagHash = 0;
  int machine = 0;                             // the machine holding the state
  std::shared_ptr<const ProceduralClip> clip;  // null: a state that only waits
  std::vector<int> boneSlots;                  // pose slot of each clip bone
  float speed = 1;
  int speedParameter = -1;  // a float parameter multiplying the speed
  float length = 1;         // seconds of one pass at speed 1
  bool loop = true;
  std::vector<AnimatorTransition> transitions;
  std::vector<BehaviourData> behaviours;
};

struct StateMachineDef {
  std::string name, fullPath;
  int32_t fullPathHash = 0;
  int parent = -1;
  int defaultState = -1, defaultMachine = -1;
  std::vector<AnimatorTransition> entry;        // conditions only, tried in order
  std::vector<AnimatorTransition> transitions;  // taken from any state inside the machine
  std::vector<BehaviourData> behaviours;
};

struct AnimatorLayerDef {
  std::string name;
  float weight = 1;
  bool additive = false;  // adds its offsets to the layers below instead of replacing them
  std::vector<StateMachineDef> machines;  // [0] is the layer's root machine
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> anyState;

  // True when `machine` is `ancestor` or lies inside it.
  bool MachineWithin(int machine, int ancestor) const;
};

// An animator controller read from data: parameters, layers of state machines, clips.
// Immutable once read, shared by every animator that uses the same file.
class AnimatorController {
 public:
  std::string file;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayerDef> layers;
  std::vector<std::string> bones;  // pose slots: every bone any clip of the controller moves
  std::vector<std::shared_ptr<const ClipSet>> clipSets;  // kept alive for the states' clips

  int FindParameter(const std::string& name) const;

  // Finds a clip set by name ("Quadruped" is animators/clips/Quadruped.json); null with
  // `error` set when it cannot be read.
  using ClipSetLoader =
      std::function<std::shared_ptr<const ClipSet>(const std::string& name, std::string& error)>;

  // Reads a controller. Every problem goes into `errors` prefixed with `file` and the names of
  // the layer, state and field; the offending piece (a transition, a behaviour, a clip) is
  // left out and the rest is kept. Null only when nothing usable remains (no layer with a
  // state).
  static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& data,
                                                   const std::string& file,
                                                   const ClipSetLoader& loadClipSet,
                                                   std::vector<std::string>& errors);

  // Warns once per controller (the first time an object lacks some of its bones).
  mutable bool missingBonesReported = false;
};

}  // namespace pt
