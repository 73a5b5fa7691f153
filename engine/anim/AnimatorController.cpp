/*
 * Turns the JSON of one animator controller into an AnimatorController: parameters, clips and bone
 * slots shared by its layers, and for each layer a flat list of states and a tree of state
 * machines linked by index. Parse drives a Parser in a fixed order, parameters, then clips, then
 * layers, since states and conditions look up the first two. Each layer is read in two passes: one
 * collects names and paths, the next resolves defaults, transitions, clips and behaviours, so
 * references may point forward. Problems go to a shared error list while the rest still loads; a
 * null result means nothing could be used.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/JsonCheck.h"

namespace pt {
namespace {

using Json = nlohmann::json;

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// Reads one controller file; keeps the raw data of states and machines between the pass that
// names everything and the pass that resolves transitions.
class Parser {
 public:
  // Keeps references to both arguments, so the controller and the error list have to outlive the
  // parser. The controller's file name must already be set, because Error puts it in front of each
  // message.
  Parser(AnimatorController& c, std::vector<std::string>& errors) : c_(c), errors_(errors) {}

  // Only records the message; it doesn't stop anything. Each caller decides whether to skip the
  // item, keep a default or give up on the list.
  void Error(const std::string& where, const std::string& what) {
    errors_.push_back(c_.file + ": " + where + ": " + what);
  }

  // Appends the declared parameters in file order. Conditions and speedParameter store positions
  // in this list, so it must be complete before any layer is read and must not be reordered
  // afterwards.
  void Parameters(const Json& list) {
    if (!list.is_array()) {
      Error("parameters", "expected an array");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& p = list[i];
      const std::string where = "parameter " + std::to_string(i);
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
        Error(where, "expected {\"name\": ..., \"type\": ...}");
        continue;
      }
      AnimatorParameter param;
      param.name = p["name"].get<std::string>();
      const std::string type =
          p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
      if (type == "float")
        param.type = AnimatorParameterType::Float;
      else if (type == "int")
        param.type = AnimatorParameterType::Int;
      else if (type == "bool")
        param.type = AnimatorParameterType::Bool;
      else if (type == "trigger")
        param.type = AnimatorParameterType::Trigger;
      else {
        Error("parameter " + Quote(param.name),
              "unknown type " + Quote(type) + " (float, int, bool or trigger)");
        // A parameter dropped here is unknown from now on, so transitions with a condition on it
        // are reported and left out as well.
        continue;
      }
      // The first declaration wins; a later one with the same name is skipped, which keeps each
      // name tied to a single index.
      if (c_.FindParameter(param.name) >= 0) {
        Error("parameter " + Quote(param.name), "declared twice");
        continue;
      }
      // A default that doesn't fit is reported, but the parameter is still added with its built-in
      // default, so conditions that name it keep working. Triggers take a boolean default, as
      // bools do.
      if (auto d = p.find("default"); d != p.end()) {
        const bool fits = param.type == AnimatorParameterType::Float ? FitsFloat(*d)
                          : param.type == AnimatorParameterType::Int ? FitsInt(*d)
                                                                     : d->is_boolean();
        if (!fits)
          Error("parameter " + Quote(param.name),
                std::string("\"default\" does not fit a ") + AnimatorParameterTypeName(param.type));
        else if (param.type == AnimatorParameterType::Float)
          param.defaultFloat = d->get<float>();
        else if (param.type == AnimatorParameterType::Int)
          param.defaultInt = d->get<int>();
        else
          param.defaultBool = d->get<bool>();
      }
      c_.parameters.push_back(std::move(param));
    }
  }

  // Fills the clip sets in search order: the clips written in the controller file first, then the
  // sets named in "clipSets" as listed. FindClip takes the first match, so a controller's own
  // "Walk" hides a "Walk" from a shared set.
  void Clips(const Json& data, const AnimatorController::ClipSetLoader& loader) {
    auto own = std::make_shared<ClipSet>();
    own->file = c_.file;
    if (auto it = data.find("clips"); it != data.end())
      ClipSet::ParseInto(*it, c_.file, *own, errors_);
    // Added even when the file has no "clips", so the controller's own set is at index 0.
    c_.clipSets.push_back(own);
    if (auto it = data.find("clipSets"); it != data.end()) {
      if (!it->is_array()) {
        Error("clipSets", "expected an array of clip set names");
        return;
      }
      for (const Json& name : *it) {
        if (!name.is_string()) {
          Error("clipSets", "expected names");
          continue;
        }
        std::string error;
        // Without a loader each named set counts as unreadable and is reported; the states that
        // need its clips then report those too.
        auto set = loader ? loader(name.get<std::string>(), error) : nullptr;
        if (!set) {
          Error("clip set " + Quote(name.get<std::string>()),
                error.empty() ? "cannot be read" : error);
          continue;
        }
        c_.clipSets.push_back(std::move(set));
      }
    }
  }

  // Returns null when no set has the clip. The result shares ownership with the set it came from.
  std::shared_ptr<const ProceduralClip> FindClip(const std::string& name) const {
    for (const auto& set : c_.clipSets) {
      auto it = set->clips.find(name);
      if (it != set->clips.end()) return it->second;
    }
    return nullptr;
  }

  // Builds one layer in a local and appends it to the controller only as the last step, so an
  // early return or an exception leaves no half-built layer behind. `index` is the position in the
  // file and serves names and messages; the position in the controller is lower if an earlier
  // layer was left out.
  void Layer(const Json& j, size_t index) {
    std::string name = index == 0 ? std::string("Base Layer") : "Layer " + std::to_string(index);
    if (j.contains("name") && !j["name"].is_string()) {
      Error("layer " + std::to_string(index), "\"name\" must be a text, not " + j["name"].dump());
      return;
    }
    name = j.value("name", name);
    // Compares with the layers kept so far, so a layer that was left out doesn't reserve its name.
    for (const auto& l : c_.layers)
      if (l.name == name) {
        Error("layer " + Quote(name), "declared twice");
        return;
      }
    AnimatorLayerDef layer;
    layer.name = name;
    // Weights are clamped rather than refused: 1.7 becomes 1 and -0.5 becomes 0. A value that is
    // no usable number leaves the default in place.
    if (auto w = j.find("weight"); w != j.end()) {
      if (FitsFloat(*w))
        layer.weight = std::clamp(w->get<float>(), 0.0f, 1.0f);
      else
        Error("layer " + Quote(name), "\"weight\" must be a number");
    }
    if (auto b = j.find("blending"); b != j.end()) {
      if (*b == "additive")
        layer.additive = true;
      else if (*b != "override")
        Error("layer " + Quote(name), "\"blending\" must be \"override\" or \"additive\"");
    }
    // The helpers work on the layer through this pointer, which is good only until this call
    // returns. The raw lists are cleared with it because their indices must match the new layer's
    // states and machines.
    layer_ = &layer;
    rawStates_.clear();
    rawMachines_.clear();
    // The layer object doubles as its root machine, which therefore has index 0 and parent -1.
    CollectMachine(j, -1, name);
    if (layer.states.empty()) {
      Error("layer " + Quote(name), "has no states; left out");
      return;
    }
    // By now each state and machine of the layer has its index and the two vectors stop growing,
    // so the resolve steps can hold references into them and look up targets declared later in the
    // file.
    for (size_t m = 0; m < layer.machines.size(); ++m) ResolveMachine(static_cast<int>(m));
    for (size_t s = 0; s < layer.states.size(); ++s) ResolveState(static_cast<int>(s));
    // Any-state transitions resolve their targets from the root machine, so a short name shared by
    // several nested states needs a path here.
    if (auto any = j.find("anyState"); any != j.end())
      layer.anyState = Transitions(*any, 0, "layer " + Quote(name) + ", anyState", "Any State");
    c_.layers.push_back(std::move(layer));
  }

 private:
  // First pass: adds this machine, then its own states, then its sub-machines by recursion.
  // Parents thus have lower indices than their children, and a machine's states stand in file
  // order, which the fallback default in ResolveMachine relies on.
  void CollectMachine(const Json& j, int parent, const std::string& name) {
    StateMachineDef m;
    m.name = name;
    m.parent = parent;
    // Paths begin with the layer's name: machine "Move" in "Base Layer" is "Base Layer.Move", and
    // its state "Run" is "Base Layer.Move.Run". The hash is taken from this full form.
    m.fullPath = parent < 0 ? name : layer_->machines[parent].fullPath + "." + name;
    m.fullPathHash = AnimatorStringToHash(m.fullPath);
    // The machine is addressed by index from here on, since the recursion below appends to the
    // same vector and could move its elements.
    const int index = static_cast<int>(layer_->machines.size());
    layer_->machines.push_back(std::move(m));
    // Points into the caller's JSON, which has to stay unchanged until the layer is resolved.
    // Entry i belongs to machine i, so both pushes must stay together.
    rawMachines_.push_back(&j);
    const std::string where = Where(index);
    for (auto& item : j.items()) {
      // A plain reference: clang 14 (the fuzz build) cannot capture structured bindings.
      const std::string& key = item.key();
      static const char* known[] = {"name",  "default",     "states",    "machines",
                                    "entry", "transitions", "behaviours"};
      // Keys of a whole layer, which its root machine carries.
      static const char* layerOnly[] = {"weight", "blending", "anyState"};
      // `key` is a std::string, so == compares the text and not the pointers.
      auto among = [&](const auto& list) {
        return std::find_if(std::begin(list), std::end(list),
                            [&](const char* k) { return key == k; }) != std::end(list);
      };
      // An unknown key is reported but doesn't stop the machine from being read. "weight" in a
      // sub-machine gets the extra hint that it belongs to a layer.
      if (!among(known) && !(parent < 0 && among(layerOnly)))
        Error(where, "unknown key " + Quote(key) +
                         (among(layerOnly) ? " (it belongs to a layer)" : std::string()));
    }
    if (auto states = j.find("states"); states != j.end()) {
      if (!states->is_array()) {
        Error(where, "\"states\" must be an array");
      } else {
        for (const Json& s : *states) {
          if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
              s["name"].get<std::string>().empty()) {
            Error(where, "a state needs a \"name\"");
            continue;
          }
          AnimatorStateDef st;
          st.name = s["name"].get<std::string>();
          st.fullPath = layer_->machines[index].fullPath + "." + st.name;
          // Only the full path has to be unique: "Move.Run" and "Fight.Run" can exist side by
          // side, while a second "Run" in the same machine is skipped.
          if (FindByPath(st.fullPath) >= 0) {
            Error(where, "state " + Quote(st.name) + " declared twice");
            continue;
          }
          st.nameHash = AnimatorStringToHash(st.name);
          st.fullPathHash = AnimatorStringToHash(st.fullPath);
          st.machine = index;
          // A skipped state reaches neither list, so rawStates_[i] stays the source of states[i].
          layer_->states.push_back(std::move(st));
          rawStates_.push_back(&s);
        }
      }
    }
    if (auto machines = j.find("machines"); machines != j.end()) {
      if (!machines->is_array()) {
        Error(where, "\"machines\" must be an array");
      } else {
        for (const Json& sub : *machines) {
          if (!sub.is_object() || !sub.contains("name") || !sub["name"].is_string()) {
            Error(where, "a state machine needs a \"name\"");
            continue;
          }
          CollectMachine(sub, index, sub["name"].get<std::string>());
        }
      }
    }
  }

  // Names the place for messages; the root machine is described by its layer alone.
  std::string Where(int machine) const {
    const std::string layer = "layer " + Quote(layer_->name);
    if (machine <= 0) return layer;
    return layer + ", state machine " + Quote(layer_->machines[machine].fullPath);
  }

  int FindByPath(const std::string& fullPath) const {
    for (size_t i = 0; i < layer_->states.size(); ++i)
      if (layer_->states[i].fullPath == fullPath) return static_cast<int>(i);
    return -1;
  }

  // A name or a dotted path (relative to the layer) to a state, else to a state machine.
  // Among states of the same short name, the one nearest the referring machine wins.
  bool Resolve(const std::string& target, int fromMachine, int& state, int& machine,
               std::string& error) const {
    // On success exactly one of `state` and `machine` is set and the other stays -1; on failure
    // both are -1 and `error` says why. Lookup goes from exact to loose: state path, machine path,
    // short state name, short machine name.
    state = machine = -1;
    const std::string rooted = layer_->name + "." + target;
    state = FindByPath(rooted);
    if (state >= 0) return true;
    // Starts at 1 because the root machine can't be a target.
    for (size_t i = 1; i < layer_->machines.size(); ++i)
      if (layer_->machines[i].fullPath == rooted) {
        machine = static_cast<int>(i);
        return true;
      }
    std::vector<int> byName;
    for (size_t i = 0; i < layer_->states.size(); ++i)
      if (layer_->states[i].name == target) byName.push_back(static_cast<int>(i));
    if (byName.size() == 1) {
      state = byName[0];
      return true;
    }
    if (byName.size() > 1) {
      // Walks outward from the referring machine and takes a state that sits directly in the
      // machine being looked at. With "Move.Run" and "Fight.Run", a plain "Run" used inside Fight
      // gives "Fight.Run"; used in the root it matches neither level and is an error.
      for (int m = fromMachine; m >= 0; m = layer_->machines[m].parent)
        for (int s : byName)
          if (layer_->states[s].machine == m) {
            state = s;
            return true;
          }
      error = "the name " + Quote(target) + " is used by several states; give its path";
      return false;
    }
    std::vector<int> machines;
    for (size_t i = 1; i < layer_->machines.size(); ++i)
      if (layer_->machines[i].name == target) machines.push_back(static_cast<int>(i));
    if (machines.size() == 1) {
      machine = machines[0];
      return true;
    }
    error = machines.empty()
                ? "no state or state machine " + Quote(target) + " in layer " + Quote(layer_->name)
                : "the name " + Quote(target) + " is used by several state machines";
    return false;
  }

  // Reads one condition and checks it against the parameter's type, so the modes that get through
  // suit that type. On failure `c` may be partly filled and must be dropped.
  bool Condition(const Json& j, AnimatorCondition& c, std::string& error) const {
    if (!j.is_array() || j.empty() || !j[0].is_string()) {
      error =
          "a condition is [\"Parameter\"], [\"Parameter\", true|false] or "
          "[\"Parameter\", \"op\", value]";
      return false;
    }
    const std::string name = j[0].get<std::string>();
    c.parameter = c_.FindParameter(name);
    if (c.parameter < 0) {
      error = "unknown parameter " + Quote(name);
      return false;
    }
    const AnimatorParameterType type = c_.parameters[c.parameter].type;
    const bool boolish =
        type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // Short form for bools and triggers: ["Sit"] and ["Sit", true] both mean set, ["Sit", false]
    // means not set. A two-element condition whose second element isn't a boolean falls through to
    // the comparison form and fails on its size.
    if (j.size() == 1 || (j.size() == 2 && j[1].is_boolean())) {
      if (!boolish) {
        error = "parameter " + Quote(name) + " is a " + AnimatorParameterTypeName(type) +
                " and needs a comparison";
        return false;
      }
      // The size test has to come first, as j[1] doesn't exist in a one-element condition.
      c.mode = j.size() == 1 || j[1].get<bool>() ? ConditionMode::If : ConditionMode::IfNot;
      if (type == AnimatorParameterType::Trigger && c.mode == ConditionMode::IfNot) {
        error = "trigger " + Quote(name) + " can only be tested for being set";
        return false;
      }
      return true;
    }
    if (j.size() != 3 || !j[1].is_string() || !FitsFloat(j[2])) {
      error = "parameter " + Quote(name) + ": expected [\"" + name + "\", \"op\", number]";
      return false;
    }
    const std::string op = j[1].get<std::string>();
    // The threshold is kept as a float for int parameters too.
    c.threshold = j[2].get<float>();
    if (op == ">")
      c.mode = ConditionMode::Greater;
    else if (op == "<")
      c.mode = ConditionMode::Less;
    else if (op == "==")
      c.mode = ConditionMode::Equals;
    else if (op == "!=")
      c.mode = ConditionMode::NotEqual;
    else {
      error = "unknown comparison " + Quote(op) + " (>, <, == or !=)";
      return false;
    }
    if (boolish) {
      error = "parameter " + Quote(name) + " is a " + AnimatorParameterTypeName(type) +
              " and cannot be compared";
      return false;
    }
    // Exact equality is unreliable for computed floats, so only the ordering comparisons are
    // accepted.
    if (type == AnimatorParameterType::Float &&
        (c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual)) {
      error = "float parameter " + Quote(name) + " can only be compared with > or <";
      return false;
    }
    return true;
  }

  // Reads a list of transitions and returns the valid ones in file order. With `entry` set,
  // "exit", "exitTime", "duration" and "canTransitionToSelf" are treated as unknown keys, and a
  // transition without conditions is allowed. `fromMachine` decides which state an ambiguous short
  // name means.
  std::vector<AnimatorTransition> Transitions(const Json& list, int fromMachine,
                                              const std::string& where, const std::string& from,
                                              bool entry = false) {
    std::vector<AnimatorTransition> out;
    if (!list.is_array()) {
      Error(where, "transitions must be an array");
      return out;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& t = list[i];
      std::string here = where + ", transition " + std::to_string(i);
      if (!t.is_object()) {
        Error(here, "expected an object");
        continue;
      }
      AnimatorTransition tr;
      bool ok = true;
      std::string target;
      for (auto& [key, value] : t.items()) {
        if (key == "to" && value.is_string()) {
          target = value.get<std::string>();
        } else if (key == "exit" && value.is_boolean() && !entry) {
          tr.toExit = value.get<bool>();
        } else if (key == "conditions" && value.is_array()) {
          for (const Json& cj : value) {
            AnimatorCondition c;
            std::string error;
            // One bad condition discards the whole transition: keeping it with the remaining
            // conditions would let it fire in more cases than the file asks for. The other keys
            // are still read, so their problems are reported too.
            if (!Condition(cj, c, error)) {
              Error(here, error + "; transition left out");
              ok = false;
              break;
            }
            tr.conditions.push_back(c);
          }
        } else if (key == "exitTime" && FitsFloat(value) && !entry) {
          // The flag is separate from the value, so an exit time of 0 still counts as having one.
          tr.hasExitTime = true;
          tr.exitTime = value.get<float>();
        } else if (key == "duration" && FitsFloat(value) && value.get<float>() >= 0 && !entry) {
          tr.duration = value.get<float>();
        } else if (key == "offset" && FitsFloat(value)) {
          tr.offset = value.get<float>();
        } else if (key == "canTransitionToSelf" && value.is_boolean() && !entry) {
          tr.canTransitionToSelf = value.get<bool>();
        } else {
          // Only the key is ignored here, but a bad "to" leaves the target empty, so a transition
          // with "to": 5 gets this message and is then left out below.
          Error(here, "unknown key or bad value for " + Quote(key) + "; ignored");
        }
      }
      if (!ok) continue;
      if (tr.toExit && !target.empty()) {
        Error(here, "has both \"to\" and \"exit\"; left out");
        continue;
      }
      // "exit": false is the same as no "exit" and still needs a target.
      if (!tr.toExit) {
        if (target.empty()) {
          Error(here, "needs \"to\" (a state or state machine) or \"exit\": true; left out");
          continue;
        }
        std::string error;
        if (!Resolve(target, fromMachine, tr.destState, tr.destMachine, error)) {
          Error(here, error + "; transition left out");
          continue;
        }
      }
      // Entry transitions are exempt, because they are a choice made on entering a machine rather
      // than a test repeated at each step.
      if (tr.conditions.empty() && !tr.hasExitTime && !entry) {
        Error(here, "has neither conditions nor an exit time and would fire every step; left out");
        continue;
      }
      // Keeps the target as the file spells it, for example "Idle -> Move.Run".
      tr.label = from + " -> " + (tr.toExit ? std::string("Exit") : target);
      out.push_back(std::move(tr));
    }
    return out;
  }

  // Collects type and field data; the trial instance only tells whether creation works. Problems
  // are passed on even when it does, so a behaviour can be kept and still have messages. Missing
  // "fields" are stored as JSON null.
  std::vector<BehaviourData> Behaviours(const Json& j, const std::string& where) {
    std::vector<BehaviourData> out;
    if (!j.is_array()) {
      Error(where, "\"behaviours\" must be an array");
      return out;
    }
    for (const Json& b : j) {
      if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
        Error(where, "a behaviour needs a \"type\"");
        continue;
      }
      BehaviourData data{b["type"].get<std::string>(), b.value("fields", Json())};
      // Checked here as well as at creation, so a misspelt type shows when the file loads.
      std::vector<std::string> problems;
      const bool created = BehaviourRegistry::Get().Create(
                               data.type, data.fields, c_.file + ": " + where, problems) != nullptr;
      for (auto& p : problems) errors_.push_back(p);
      if (created) out.push_back(std::move(data));
    }
    return out;
  }

  // Second pass for a machine: settles where entering it leads, then its entry transitions,
  // outgoing transitions and behaviours. Needs the finished first pass for the whole layer.
  void ResolveMachine(int index) {
    const Json& j = *rawMachines_[index];
    StateMachineDef& m = layer_->machines[index];
    const std::string where = Where(index);
    if (auto d = j.find("default"); d != j.end() && d->is_string()) {
      std::string error;
      int state, machine;
      // A default must lie inside this machine: a state directly in it, or a machine below it. The
      // machine itself is ruled out, as it would then be its own default.
      if (!Resolve(d->get<std::string>(), index, state, machine, error))
        Error(where, "default: " + error);
      else if ((state >= 0 && !layer_->MachineWithin(layer_->states[state].machine, index)) ||
               (machine >= 0 && (machine == index || !layer_->MachineWithin(machine, index))))
        Error(where, "default " + Quote(d->get<std::string>()) + " is not inside this machine");
      else if (state >= 0 && layer_->states[state].machine != index)
        Error(where, "default " + Quote(d->get<std::string>()) +
                         " must be a state or state machine directly in this machine");
      else {
        m.defaultState = state;
        m.defaultMachine = machine;
      }
    }
    // Reached when "default" is missing, isn't a string or was refused above, so a bad default
    // costs a message and not the machine. Without one, states "Idle", "Run" give "Idle"; a
    // machine holding only sub-machines gets the first of them.
    if (m.defaultState < 0 && m.defaultMachine < 0) {
      // The first state of the machine, else its first sub-machine.
      for (size_t s = 0; s < layer_->states.size(); ++s)
        if (layer_->states[s].machine == index) {
          m.defaultState = static_cast<int>(s);
          break;
        }
      if (m.defaultState < 0)
        for (size_t s = 1; s < layer_->machines.size(); ++s)
          if (layer_->machines[s].parent == index) {
            m.defaultMachine = static_cast<int>(s);
            break;
          }
      if (m.defaultState < 0 && m.defaultMachine < 0)
        Error(where, "has no states");
      else if (j.contains("default"))
        Error(where, "falls back to its first state");
    }
    if (auto e = j.find("entry"); e != j.end())
      m.entry = Transitions(*e, index, where + ", entry", m.name + " Entry", true);
    if (auto t = j.find("transitions"); t != j.end()) {
      // The root has no machine around it to leave for, so its "transitions" are reported and not
      // read.
      if (index == 0)
        Error(where, "\"transitions\" belong to states or sub-machines; use \"anyState\"");
      else
        m.transitions = Transitions(*t, index, where, m.name);
    }
    if (auto b = j.find("behaviours"); b != j.end()) m.behaviours = Behaviours(*b, where);
  }

  // Second pass for a state. The first loop checks each key and stores simple values; whatever
  // depends on the clip or on other states follows it.
  void ResolveState(int index) {
    const Json& j = *rawStates_[index];
    AnimatorStateDef& s = layer_->states[index];
    const std::string where = "layer " + Quote(layer_->name) + ", state " + Quote(s.fullPath);
    for (auto& [key, value] : j.items()) {
      if (key == "name") continue;
      if (key == "tag" && value.is_string()) {
        s.tag = value.get<std::string>();
        s.tagHash = AnimatorStringToHash(s.tag);
      } else if (key == "clip" && value.is_string()) {
        // An unknown clip is reported but the state stays, so transitions that lead to it remain
        // valid.
        s.clip = FindClip(value.get<std::string>());
        if (!s.clip) Error(where, "no clip " + Quote(value.get<std::string>()));
      } else if (key == "speed" && FitsFloat(value)) {
        s.speed = value.get<float>();
      } else if (key == "speedParameter" && value.is_string()) {
        // Stored as a parameter index, with -1 for none. A parameter of another type is put back
        // to -1 so that the index, when set, refers to a float.
        s.speedParameter = c_.FindParameter(value.get<std::string>());
        if (s.speedParameter < 0 ||
            c_.parameters[s.speedParameter].type != AnimatorParameterType::Float) {
          Error(where,
                "speedParameter " + Quote(value.get<std::string>()) + " is not a float parameter");
          s.speedParameter = -1;
        }
      } else if ((key == "loop" && value.is_boolean()) ||
                 (key == "length" && FitsFloat(value) && value.get<float>() > 0)) {
        // applied after the clip
      } else if (key == "transitions" || key == "behaviours") {
        // below
      } else {
        Error(where, "unknown key or bad value for " + Quote(key) + "; ignored");
      }
    }
    // The clip gives length and loop first and the state's own values override them after,
    // whatever the key order: a clip of length 1.5 in a state with "length": 2 plays as 2. A
    // length of zero or less is reported above and not applied.
    if (s.clip) {
      s.length = s.clip->length;
      s.loop = s.clip->loop;
    }
    if (j.contains("length") && FitsFloat(j["length"]) && j["length"].get<float>() > 0)
      s.length = j["length"].get<float>();
    if (j.contains("loop") && j["loop"].is_boolean()) s.loop = j["loop"].get<bool>();
    // boneSlots runs parallel to the clip's bones: entry i is the controller-wide slot of bone i.
    if (s.clip)
      for (const ClipBone& bone : s.clip->bones) s.boneSlots.push_back(Slot(bone.name));
    // Short target names are looked up from the state's own machine, so siblings are preferred.
    if (auto t = j.find("transitions"); t != j.end())
      s.transitions = Transitions(*t, s.machine, where, s.name);
    if (auto b = j.find("behaviours"); b != j.end()) s.behaviours = Behaviours(*b, where);
  }

  // Returns the bone's index in the controller's list, adding it on first use. Layers and clips
  // share that list: bones Head, Tail in one clip and Tail, Leg in another give slots 0, 1 and 1,
  // 2. Slots already handed out stay right because the list only grows at its end.
  int Slot(const std::string& bone) {
    auto it = std::find(c_.bones.begin(), c_.bones.end(), bone);
    if (it != c_.bones.end()) return static_cast<int>(it - c_.bones.begin());
    c_.bones.push_back(bone);
    return static_cast<int>(c_.bones.size()) - 1;
  }

  AnimatorController& c_;
  std::vector<std::string>& errors_;
  // The layer being read; meaningful only while Layer runs.
  AnimatorLayerDef* layer_ = nullptr;
  // JSON sources of the current layer's states and machines, index for index. They point into the
  // document and don't own it.
  std::vector<const Json*> rawStates_, rawMachines_;
};

}  // namespace

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  // Reached only by a value outside the enum. With no default case, compilers that check switches
  // can point out a newly added type.
  return "?";
}

// Climbs the parent links until it meets `ancestor` or passes the root, whose parent is -1. A
// machine counts as within itself, so callers that need a real descendant test for equality as
// well.
bool AnimatorLayerDef::MachineWithin(int machine, int ancestor) const {
  for (int m = machine; m >= 0; m = machines[m].parent)
    if (m == ancestor) return true;
  return false;
}

// Returns the index that conditions store, or -1. It compares names one by one, so look a name up
// once and keep the index where it matters.
int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns null when the data isn't an object, "layers" is missing or not an array, or no layer
// could be kept. A non-null result can still come with messages, so callers need to look at
// `errors` as well as the pointer.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const nlohmann::json& data,
                                                              const std::string& file,
                                                              const ClipSetLoader& loadClipSet,
                                                              std::vector<std::string>& errors) {
  auto c = std::make_shared<AnimatorController>();
  c->file = file;
  if (!data.is_object()) {
    errors.push_back(file + ": an animator controller must be a JSON object");
    return nullptr;
  }
  Parser p(*c, errors);
  for (auto& [key, value] : data.items()) {
    (void)value;
    // Unknown keys are reported and loading goes on; "comment" is accepted without being read.
    if (key != "parameters" && key != "layers" && key != "clips" && key != "clipSets" &&
        key != "comment")
      p.Error("top level", "unknown key " + Quote(key));
  }
  // Parameters and clips have to be in place before the layer loop, which turns their names into
  // indices and clip pointers.
  if (auto it = data.find("parameters"); it != data.end()) p.Parameters(*it);
  p.Clips(data, loadClipSet);
  auto layers = data.find("layers");
  if (layers == data.end() || !layers->is_array()) {
    errors.push_back(file + ": \"layers\" must be an array of layers");
    return nullptr;
  }
  for (size_t i = 0; i < layers->size(); ++i) {
    if (!(*layers)[i].is_object()) {
      p.Error("layer " + std::to_string(i), "expected an object");
      continue;
    }
    // Carrying on after a throw works because Layer resets the parser's per-layer data for each
    // layer it collects. Bones that the failed layer had already added keep their slots.
    try {
      p.Layer((*layers)[i], i);
    } catch (const Json::exception& e) {
      // A shape no check foresaw: that layer is skipped, the others still load.
      p.Error("layer " + std::to_string(i), std::string("skipped: ") + e.what());
    }
  }
  if (c->layers.empty()) {
    errors.push_back(file + ": no usable layer");
    return nullptr;
  }
  return c;
}

}  // namespace pt
