#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Scene data cannot name the dog, which is spawned at run time: this fills `PlayerTrans` of
// every VitalBarFollow on its object and below with the dog (the object tagged "Player") once
// there is one, and again whenever that dog is replaced.
class VitalBarPlayerLink : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<VitalBarPlayerLink>&) {}
  void Update() override;

 private:
  pt::Handle<pt::GameObject> dog_;
};
