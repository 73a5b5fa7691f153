/*
 * Counts throws and measures their length by watching the shared frisbee's `is_flay` flag change
 * between frames. OnEnable clears the figures, and Update refreshes the labels at take-off and
 * landing.
 */
#include "game/world/FrisbeeScore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/world/ToyFrisbee.h"

PT_REGISTER_COMPONENT(FrisbeeScore);

void FrisbeeScore::Reflect(pt::TypeBuilder<FrisbeeScore>& t) {
  using C = FrisbeeScore;
  t.Field("throws", &C::throws)
      .Field("lastDistance", &C::lastDistance)
      .Field("bestDistance", &C::bestDistance)
      .Field("DistanceText", &C::DistanceText)
      .Field("BestText", &C::BestText);
}

std::string FrisbeeScore::Metres(float metres) {
  char text[32];
  // Negative input counts as zero; 7.26 becomes "7.3 m".
  std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(std::max(0.0f, metres)));
  return text;
}

void FrisbeeScore::OnEnable() {
  throws = 0;
  lastDistance = bestDistance = 0;
  const ToyFrisbee* frisbee = ToyFrisbee::instance.Get();
  // Starts from the present state, so a flight already under way is not counted as a new throw.
  flying_ = frisbee && frisbee->is_flay;
  Show();
}

void FrisbeeScore::Show() {
  if (DistanceText) DistanceText->SetText(throws ? Metres(lastDistance) : "Throw it!");
  if (BestText) BestText->SetText(throws ? "Best " + Metres(bestDistance) : "");
}

void FrisbeeScore::Update() {
  const ToyFrisbee* frisbee = ToyFrisbee::instance.Get();
  if (!frisbee) return;
  if (frisbee->is_flay && !flying_) {
    ++throws;
    if (DistanceText) DistanceText->SetText("...");
  } else if (!frisbee->is_flay && flying_) {
    const pt::Vec3 d = frisbee->GetTransform().Position() - frisbee->begin_flay_pos;
    // Height is left out: 3 m by 4 m is 5 m, however far it fell.
    lastDistance = std::sqrt(d.x * d.x + d.z * d.z);
    bestDistance = std::max(bestDistance, lastDistance);
    Show();
  }
  // Stored last, so each change is acted on once.
  flying_ = frisbee->is_flay;
}
