/*
 * Gives the engine tests a probe component: each hook adds "label:Hook" to one journal shared by
 * all instances, so a test can read the order across components. Reflect registers fields and
 * methods by name, which is how CallMethod, Invoke and scene data reach them.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace pt::test {

// A component that writes every hook it receives into a shared journal.
class Recorder : public Component {
 public:
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label);
    t.Field("count", &Recorder::count);
    t.Field("friendObject", &Recorder::friendObject);
    t.Method("Tick", &Recorder::Tick);
    t.Method("Add", &Recorder::Add);
    t.Method("StopTicking", &Recorder::StopTicking);
  }
  // The function-local static lives until the process ends, so entries outlast their engine and a
  // test must clear them.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  void Note(const std::string& what) { Journal().push_back(label + ":" + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Tick() {
    ++count;
    Note("Tick");
  }
  void Add(int n) { count += n; }
  // Cancels its own repeating call from inside that call, and counts first so a test can see how
  // often it ran.
  void StopTicking() {
    ++count;
    CancelInvoke("StopTicking");
  }

  std::string label = "R";
  int count = 0;
  Handle<GameObject> friendObject;
  std::function<void(Recorder&)> onUpdate;
};

}  // namespace pt::test
