#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace pt::test {

// Reads a controller written in a test; the errors it reports are returned through `errors`.
inline std::shared_ptr<const AnimatorController> MakeController(
    const std::string& json, std::vector<std::string>* errors = nullptr,
    const std::string& file = "animators/Test.json") {
  std::vector<std::string> local;
  auto c = AnimatorController::Parse(nlohmann::json::parse(json), file, nullptr,
                                     errors ? *errors : local);
  return c;
}

inline Animator* MakeAnimator(Engine& engine, std::shared_ptr<const AnimatorController> c,
                              const std::string& name = "Dog") {
  GameObject* go = engine.CreateObject(name);
  auto* a = go->AddComponent<Animator>();
  a->SetController(std::move(c));
  return a;
}

// Writes every hook it gets into a shared journal as "label:Hook:State", noting for enter and
// exit which state the animator reported as current at that moment ("cur=...").
class JournalBehaviour : public StateMachineBehaviour {
 public:
  std::string label;
  static void Reflect(BehaviourBuilder<JournalBehaviour>& b) {
    b.Field("label", &JournalBehaviour::label);
  }
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  static std::vector<std::string> Take() {
    auto j = Journal();
    Journal().clear();
    return j;
  }
  void OnStateEnter(Animator& a, const AnimatorStateInfo& s, int layer) override {
    Journal().push_back(label + ":Enter:" + s.name +
                        " cur=" + a.GetCurrentAnimatorStateInfo(layer).name);
  }
  void OnStateExit(Animator& a, const AnimatorStateInfo& s, int layer) override {
    Journal().push_back(label + ":Exit:" + s.name +
                        " cur=" + a.GetCurrentAnimatorStateInfo(layer).name);
  }
  void OnStateMachineEnter(Animator&, int32_t) override {
    Journal().push_back(label + ":MachineEnter");
  }
  void OnStateMachineExit(Animator&, int32_t) override {
    Journal().push_back(label + ":MachineExit");
  }
};

}  // namespace pt::test
