#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/world/ThrowControl.h"

// The hoop court's score panel: counts the throws and goals of this visit (it listens only
// while the court is open), flashes a word for a second after each throw ("Swish!" for a clean
// goal, "Goal!", "Miss"), cheers and throws confetti on a goal. Goals pay no coins. A ball that
// ends a throw out of reach (over the wall, stuck on the rim) is put back in the cradle.
class BallCourtScore : public pt::Component {
 public:
  static constexpr double kWordSeconds = 1.0;
  static constexpr float kReturnDistance = 1.5f;  // from the cradle, once a throw is over

  int throws = 0;
  int goals = 0;
  int cleanGoals = 0;
  int streak = 0;  // goals in a row
  pt::Handle<pt::Text> ScoreText;
  pt::Handle<pt::Text> WordText;
  pt::Handle<pt::Text> StreakText;
  pt::Handle<pt::ParticleSystem> Confetti;
  pt::Handle<pt::AudioSource> Voice;  // the court's own sounds
  pt::AudioClipPtr cheerClip;
  pt::AudioClipPtr swishClip;
  pt::Handle<ThrowControl> ball;
  pt::Vec3 cradle{0};  // where a ball rests between throws (world)

  static void Reflect(pt::TypeBuilder<BallCourtScore>& t);

  static std::string ScoreLine(int goals, int throws);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void HideWord();

 private:
  void Listen(bool on);
  void Show();
  void Word(const std::string& word);
  void Throw();
  void Goal(bool clean);
  void Fail();
  int throwId_ = 0, goalId_ = 0, failId_ = 0;
  bool wasThrown_ = false;
};
