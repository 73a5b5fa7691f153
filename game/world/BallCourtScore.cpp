/*
 * Keeps the hoop court's tally and reacts to each throw's outcome. BallControl's process-wide
 * events drive the counters, the flashed word, the sounds and the confetti, while Update
 * separately watches one bound ball and returns it to the cradle. Listening is tied to the
 * component being enabled, and each enable starts the counts from zero.
 */
#include "game/world/BallCourtScore.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

PT_REGISTER_COMPONENT(BallCourtScore);

void BallCourtScore::Reflect(pt::TypeBuilder<BallCourtScore>& t) {
  using C = BallCourtScore;
  t.Field("throws", &C::throws)
      .Field("goals", &C::goals)
      .Field("cleanGoals", &C::cleanGoals)
      .Field("streak", &C::streak)
      .Field("ScoreText", &C::ScoreText)
      .Field("WordText", &C::WordText)
      .Field("StreakText", &C::StreakText)
      .Field("Confetti", &C::Confetti)
      .Field("Voice", &C::Voice)
      .Field("cheerClip", &C::cheerClip)
      .Field("swishClip", &C::swishClip)
      .Field("ball", &C::ball)
      .Field("cradle", &C::cradle)
      .Method("HideWord", &C::HideWord);
}

std::string BallCourtScore::ScoreLine(int goals, int throws) {
  return "Goals " + std::to_string(goals) + " \u00b7 Throws " + std::to_string(throws);
}

// throwId_ stands for all three ids: nonzero means registered. That makes repeated calls harmless,
// such as OnDestroy after OnDisable. The lambdas hold this, so they must be removed before the
// component goes away, as the events outlive it.
void BallCourtScore::Listen(bool on) {
  if (on && !throwId_) {
    throwId_ = BallControl::OnThrow.AddListener([this] { Throw(); });
    goalId_ = BallControl::OnGoal.AddListener([this](bool clean) { Goal(clean); });
    failId_ = BallControl::OnFail.AddListener([this] { Fail(); });
  } else if (!on && throwId_) {
    BallControl::OnThrow.RemoveListener(throwId_);
    BallControl::OnGoal.RemoveListener(goalId_);
    BallControl::OnFail.RemoveListener(failId_);
    throwId_ = goalId_ = failId_ = 0;
  }
}

void BallCourtScore::OnEnable() {
  throws = goals = cleanGoals = streak = 0;  // a fresh game on every visit
  Listen(true);
  HideWord();
  Show();
}

void BallCourtScore::OnDisable() {
  Listen(false);
}
void BallCourtScore::OnDestroy() {
  Listen(false);
}

void BallCourtScore::Show() {
  if (ScoreText) ScoreText->SetText(ScoreLine(goals, throws));
  if (StreakText) {
    // The streak line appears from the second goal in a row; one goal or a miss hides it.
    StreakText->GetGameObject().SetActive(streak >= 2);
    StreakText->SetText(std::to_string(streak) + " in a row!");
  }
}

void BallCourtScore::Word(const std::string& word) {
  if (!WordText) return;
  WordText->SetText(word);
  WordText->GetGameObject().SetActive(true);
  // Dropping the pending hide gives every word its full second: a word set 0.6 s after another is
  // hidden at 1.6 s, not at 1.0 s.
  CancelInvoke("HideWord");
  Invoke("HideWord", kWordSeconds);
}

void BallCourtScore::HideWord() {
  if (WordText) WordText->GetGameObject().SetActive(false);
}

void BallCourtScore::Throw() {
  ++throws;
  Show();
}

void BallCourtScore::Goal(bool clean) {
  ++goals;
  ++streak;
  if (clean) ++cleanGoals;
  Word(clean ? "Swish!" : "Goal!");
  if (pt::AudioSource* voice = Voice.Get()) {
    // A clean goal plays both clips, the swish and the cheer; any other goal plays the cheer
    // alone.
    if (clean && swishClip) voice->PlayOneShot(swishClip);
    if (cheerClip) voice->PlayOneShot(cheerClip);
  }
  if (pt::ParticleSystem* confetti = Confetti.Get()) confetti->Play();
  Show();
}

void BallCourtScore::Fail() {
  streak = 0;
  Word("Miss");
  Show();
}

void BallCourtScore::Update() {
  ThrowControl* thrower = ball.Get();
  if (!thrower) return;
  // When a throw's reset comes, a ball that did not roll home goes back to the cradle.
  const bool thrown = thrower->isThrown;
  // Acts once, on the frame isThrown drops from true to false, and leaves a ball already held in
  // place. A ball 1 unit from the cradle stays there; one 2 units away is moved.
  if (wasThrown_ && !thrown && !thrower->isHolding) {
    pt::Transform& t = thrower->GetTransform();
    if (glm::distance(t.Position(), cradle) > kReturnDistance) {
      t.SetPosition(cradle);
      if (pt::Rigidbody* body = thrower->GetComponent<pt::Rigidbody>()) {
        // Without zeroing both velocities the ball would carry its old motion and spin out of the
        // cradle.
        body->SetVelocity(pt::Vec3(0));
        body->SetAngularVelocity(pt::Vec3(0));
      }
    }
  }
  wasThrown_ = thrown;
}
