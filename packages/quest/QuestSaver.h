#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// Base of components that keep a text of their own between visits of a scene. The package
// stores it under its own key, "QuestSaver_<scene>_<key>", when the app is paused, loses
// focus or quits and when the scene ends, and applies it when the scene starts. An empty
// record writes nothing (and leaves any earlier record alone).
class QuestSaver : public Component {
 public:
  std::string key;  // empty: the object's name

  static void Reflect(TypeBuilder<QuestSaver>& t);

  // The text to keep; empty keeps nothing.
  virtual std::string RecordData() { return {}; }
  // The text kept on an earlier visit (only called when there is one).
  virtual void ApplyData(const std::string& /*data*/) {}

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Records now.
  void Save();
  std::string StoreKey() const;

 private:
  // The scene this saver started in (the active scene may already be the next one when the
  // old scene's objects are torn down).
  std::string scene_;
  bool started_ = false;
};

}  // namespace pt
