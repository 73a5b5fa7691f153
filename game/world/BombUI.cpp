/*
 * Passes a cut wire to the bomb as defused or exploded, and shows the clock text the bomb sends.
 */
#include "game/world/BombUI.h"

#include "engine/core/Engine.h"
#include "game/world/BombControl.h"

PT_REGISTER_COMPONENT(BombUI);

void BombUI::Reflect(pt::TypeBuilder<BombUI>& t) {
  t.Field("TimeText", &BombUI::TimeText)
      .Field("BombSet", &BombUI::BombSet)
      .Method("SelectLine", &BombUI::SelectLine)
      .Method("SetTime", &BombUI::SetTime);
}

void BombUI::SelectLine(int number) {
  // Looked up at every cut; if no bomb is found, the cut does nothing.
  BombSet = GetEngine().FindObjectOfType<BombControl>();
  if (BombControl* bomb = BombSet.Get()) bomb->SetBombState(number != kDefuseWire);
}

void BombUI::SetTime(const std::string& time) {
  if (pt::Text* text = TimeText.Get()) text->SetText("Time  " + time);
}
