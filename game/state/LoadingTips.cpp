#include "game/state/LoadingTips.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

PT_REGISTER_COMPONENT(LoadingTips);

void LoadingTips::Reflect(pt::TypeBuilder<LoadingTips>& t) {
  t.Field("label", &LoadingTips::label).Field("tips", &LoadingTips::tips);
}

void LoadingTips::Start() {
  if (!label || tips.empty()) return;  // the label keeps the text the scene gave it
  label->SetText(tips[GetEngine().GetRandom().Range(0, static_cast<int>(tips.size()))]);
}
