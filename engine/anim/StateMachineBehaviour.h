#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"

namespace pt {

class Animator;
struct BehaviourType;

// Script placed on a state or a state machine of an animator controller. Each animator gets
// its own instances, created by type name with their fields from the controller file. A
// behaviour on a state machine (or on a layer, its root machine) also hears the state hooks of
// every state inside it, after the state's own behaviours.
class StateMachineBehaviour : public Object {
 public:
  ~StateMachineBehaviour() override = default;

  // A transition into the state began (or, without a duration, happened). During a crossfade
  // the layer's current state is still the source; after an instant switch it is this state.
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                            int /*layerIndex*/) {}
  // Every animator step while the state is current or the destination of a transition.
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                             int /*layerIndex*/) {}
  // The transition out of the state ended (at once for an instant switch).
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                           int /*layerIndex*/) {}
  // The machine was entered through its entry, before its entry transitions choose a state,
  // so a value set here decides the choice.
  virtual void OnStateMachineEnter(Animator& /*animator*/, int32_t /*stateMachinePathHash*/) {}
  // A state inside the machine took a transition to the machine's exit.
  virtual void OnStateMachineExit(Animator& /*animator*/, int32_t /*stateMachinePathHash*/) {}

  const std::string& TypeName() const;

 private:
  friend class BehaviourRegistry;
  const BehaviourType* type_ = nullptr;
};

struct BehaviourField {
  std::string name;
  std::function<bool(StateMachineBehaviour&, const Json&, LoadContext&, std::string&)> set;
  std::function<Json(const StateMachineBehaviour&, DumpContext&)> get;
};

struct BehaviourType {
  std::string name;
  std::function<std::unique_ptr<StateMachineBehaviour>()> create;
  std::vector<BehaviourField> fields;
  const BehaviourField* FindField(const std::string& n) const;
};

// Declares a behaviour's data fields, as TypeBuilder does for components.
template <class T>
class BehaviourBuilder {
 public:
  explicit BehaviourBuilder(BehaviourType& type) : type_(type) {}

  template <class C, class M>
  BehaviourBuilder& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    BehaviourField f;
    f.name = name;
    f.set = [member](StateMachineBehaviour& b, const Json& j, LoadContext& ctx, std::string& e) {
      return FieldTraits<M>::Read(j, static_cast<T&>(b).*member, ctx, e);
    };
    f.get = [member](const StateMachineBehaviour& b, DumpContext& ctx) {
      return FieldTraits<M>::Write(static_cast<const T&>(b).*member, ctx);
    };
    type_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  BehaviourType& type_;
};

// Behaviour types by name. Types register from static initialisers in their .cpp files.
class BehaviourRegistry {
 public:
  static BehaviourRegistry& Get();

  const BehaviourType* Find(const std::string& name) const;

  template <class T>
  bool Register(const std::string& name) {
    auto type = std::make_unique<BehaviourType>();
    type->name = name;
    type->create = [] { return std::unique_ptr<StateMachineBehaviour>(new T()); };
    BehaviourBuilder<T> builder(*type);
    T::Reflect(builder);
    types_[name] = std::move(type);
    return true;
  }

  // A new instance with its fields set from `fields` (an object of field values). Unknown or
  // unfitting fields are reported in `errors` (with `where` in front) and left at their
  // defaults; an unknown type gives null.
  std::unique_ptr<StateMachineBehaviour> Create(const std::string& name, const Json& fields,
                                                const std::string& where,
                                                std::vector<std::string>& errors) const;

 private:
  std::unordered_map<std::string, std::unique_ptr<BehaviourType>> types_;
};

}  // namespace pt

// Registers a state behaviour type under its C++ name. The type declares
// `static void Reflect(pt::BehaviourBuilder<T>& b)` listing the fields data may set.
#define PT_REGISTER_STATE_BEHAVIOUR(T) \
  static const bool ptBehaviourRegistered_##T = ::pt::BehaviourRegistry::Get().Register<T>(#T)
