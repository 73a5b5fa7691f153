/*
 * Copies the linked Beagle's mode flags and its animator's state and bools into up to three text
 * fields. Nothing is stored between frames, and a text that isn't linked is skipped.
 */
#include "game/scenery/BeaglePreviewPanel.h"

#include <string>

#include "game/scenery/Beagle.h"

PT_REGISTER_COMPONENT(BeaglePreviewPanel);

void BeaglePreviewPanel::Reflect(pt::TypeBuilder<BeaglePreviewPanel>& t) {
  t.Field("beagle", &BeaglePreviewPanel::beagle)
      .Field("modeText", &BeaglePreviewPanel::modeText)
      .Field("stateText", &BeaglePreviewPanel::stateText)
      .Field("flagsText", &BeaglePreviewPanel::flagsText);
}

const char* BeaglePreviewPanel::ModeName(const Beagle& b) {
  // The flags are tested in order, so if a template turns on several, the first one names the
  // mode.
  if (b.Speed1) return "Walk";
  if (b.Speed2) return "Trot";
  if (b.Speed3) return "Run";
  if (b.Speed4) return "Sneak";
  if (b.Speed5) return "Swim";
  return "None";
}

void BeaglePreviewPanel::LateUpdate() {
  Beagle* b = beagle.Get();
  if (!b) return;
  if (pt::Text* t = modeText.Get()) t->text = std::string("Mode: ") + ModeName(*b);
  pt::Animator* anim = b->beagle.Get();
  // Without an animator the mode line is still refreshed, while the other two keep their last
  // text.
  if (!anim) return;
  if (pt::Text* t = stateText.Get())
    t->text = "State: " + anim->GetCurrentAnimatorStateInfo(0).name;
  if (pt::Text* t = flagsText.Get()) {
    std::string on;
    // The names come out in the order of Parameters(): with "bark" and "idle" on, the line reads
    // "On: idle, bark".
    for (const char* p : Beagle::Parameters())
      if (anim->GetBool(p)) on += (on.empty() ? "" : ", ") + std::string(p);
    t->text = "On: " + (on.empty() ? std::string("nothing") : on);
  }
}
