#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/player/ChangeMaterials.h"
#include "game/player/OutDoorLoadDogs.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/BallControl.h"
#include "game/world/BallCourtScore.h"
#include "game/world/BombUI.h"
#include "game/world/FrisbeeFetch.h"
#include "game/world/FrisbeeScore.h"
#include "game/world/HoopAssist.h"
#include "game/world/ThemeEnterControl.h"
#include "game/world/ThrowControl.h"
#include "game/world/ToyFrisbee.h"
#include "packages/quest/QuestSystem.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// The town's mini-games as the player meets them.
class TownGames : public ::testing::Test {
 protected:
  TownGames() {
    EXPECT_TRUE(engine.Scenes().LoadSceneNow("Town"));
    Frames(3);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  void Touch(const Vec2& at, TouchPhase phase) {
    engine.GetService<Input>().FeedTouch(0, at, phase);
    Frames(1);
  }
  template <class T>
  T* At(const std::string& path) {
    GameObject* g = nullptr;
    for (GameObject* o : engine.AllObjects())
      if (o->Path() == path) g = o;
    EXPECT_NE(g, nullptr) << path;
    return g ? g->GetComponent<T>() : nullptr;
  }
  Engine engine{HeadlessConfig()};
};

TEST_F(TownGames, AStraightFlickFromTheCradleIsACleanGoal) {
  auto* court = At<ThemeEnterControl>("Park/BallCourt");
  ASSERT_TRUE(court);
  court->Enter();
  Frames(40);  // the ball settles in its cradle
  auto* thrower = At<ThrowControl>("Park/BallCourt/Play/Ball");
  auto* score = At<BallCourtScore>("Park/BallCourt/Play/ScorePanel");
  ASSERT_TRUE(thrower && score);
  Camera* camera = Camera::Main(engine);
  ASSERT_TRUE(camera);
  const Vec3 seen = camera->WorldToScreenPoint(thrower->GetTransform().Position());
  EXPECT_NEAR(seen.x, 640, 10);
  EXPECT_NEAR(seen.y, 160, 10);
  std::vector<bool> goals;
  int fails = 0;
  const int g = BallControl::OnGoal.AddListener([&](bool clean) { goals.push_back(clean); });
  const int f = BallControl::OnFail.AddListener([&] { ++fails; });
  const Vec2 start(seen);
  Touch(start, TouchPhase::Began);
  for (int i = 1; i <= 3; ++i) Touch(start + Vec2(0, 100.0f * i), TouchPhase::Moved);
  Touch(start + Vec2(0, 300), TouchPhase::Ended);
  float top = 0;  // the arc stays under the net over the court
  for (int i = 0; i < 120 && goals.empty() && !fails; ++i) {
    Frames(1);
    top = std::max(top, thrower->GetTransform().Position().y);
  }
  BallControl::OnGoal.RemoveListener(g);
  BallControl::OnFail.RemoveListener(f);
  EXPECT_LT(top, 4.4f);
  EXPECT_EQ(goals, std::vector<bool>{true});
  EXPECT_EQ(fails, 0);
  EXPECT_EQ(score->goals, 1);
  EXPECT_EQ(score->cleanGoals, 1);
  EXPECT_EQ(score->throws, 1);
}

TEST_F(TownGames, TheBombQuestStartsAgainAfterABangAndPaysWhenDefused) {
  QuestSystem& quests = QuestSystem::Of(engine);
  ASSERT_TRUE(quests.Accept("DefuseBomb"));
  auto* wires = At<BombUI>("Canvas/Panel_Bomb");
  ASSERT_TRUE(wires);
  const int coins = PlayerPrefsKey::GetGameCoins();
  wires->SelectLine(4);
  Frames(2);
  EXPECT_EQ(quests.GetState("DefuseBomb"), QuestState::Failed);
  Frames(30);  // a second later it is on again
  EXPECT_EQ(quests.GetState("DefuseBomb"), QuestState::Active);
  wires->SelectLine(2);
  Frames(2);
  EXPECT_EQ(quests.GetState("DefuseBomb"), QuestState::Successful);
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + 25);
}

TEST_F(TownGames, AThrownFrisbeeIsMeasuredAndThePupBringsItBack) {
  auto* lawn = At<ThemeEnterControl>("Park/FrisbeeLawn");
  ASSERT_TRUE(lawn);
  lawn->Enter();
  Frames(5);
  ToyFrisbee* frisbee = ToyFrisbee::instance.Get();
  auto* pup = At<FrisbeeFetch>("Park/FrisbeeLawn/Play/Pup");
  auto* score = At<FrisbeeScore>("Park/FrisbeeLawn/Play/ScorePanel");
  ASSERT_TRUE(frisbee && pup && score);
  const Vec3 back = frisbee->GetBackPosition();
  const Vec3 seen = Camera::Main(engine)->WorldToScreenPoint(frisbee->GetTransform().Position());
  EXPECT_NEAR(seen.x, 640, 10);
  EXPECT_NEAR(seen.y, 90, 12);
  const Vec2 at(seen);
  Touch(at, TouchPhase::Began);
  // A finger's moves come a few pixels at a time: the first one is still on the frisbee.
  for (float dy : {6.0f, 60.0f, 120.0f, 180.0f, 240.0f}) Touch(at + Vec2(0, dy), TouchPhase::Moved);
  EXPECT_TRUE(frisbee->is_move_frisbee);
  Touch(at + Vec2(0, 240), TouchPhase::Ended);
  ASSERT_TRUE(frisbee->is_flay);
  bool ran = false, heldInFlight = false;
  for (int i = 0; i < 300 && !(ran && pup->state == FrisbeeFetch::Sitting); ++i) {
    Frames(1);
    if (frisbee->is_flay && pup->state != FrisbeeFetch::Sitting) heldInFlight = true;
    if (pup->state == FrisbeeFetch::Running) ran = true;
  }
  EXPECT_TRUE(ran);
  EXPECT_FALSE(heldInFlight);
  EXPECT_EQ(pup->state, FrisbeeFetch::Sitting);
  EXPECT_EQ(score->throws, 1);
  EXPECT_GT(score->lastDistance, 3.0f);
  EXPECT_EQ(score->bestDistance, score->lastDistance);
  const Vec3 now = frisbee->GetTransform().Position();
  EXPECT_NEAR(now.x, back.x, 0.01f);
  EXPECT_NEAR(now.z, back.z, 0.01f);
  EXPECT_FLOAT_EQ(now.y, 0.05f);
}

// Every part the dog's look changer dresses, as the pup wears it beside the player's dog: the
// same shown parts in the same colours.
void ExpectSameLook(const GameObject& dog, const GameObject& pup, int selected) {
  const auto* look = dog.GetComponent<ChangeMaterials>();
  ASSERT_TRUE(look);
  std::vector<const Renderer*> parts;
  for (const auto* list :
       {&look->coatRenderers, &look->accentRenderers, &look->patchRenderers, &look->spotRenderers})
    for (const auto& r : *list) parts.push_back(r.Get());
  parts.push_back(look->playerSkin.Get());
  parts.push_back(look->playerSkin1.Get());
  const std::string root = dog.Path() + "/";
  for (const Renderer* part : parts) {
    ASSERT_TRUE(part);
    const std::string path = part->GetGameObject().Path().substr(root.size());
    SCOPED_TRACE("dog " + std::to_string(selected) + ", " + path);
    const Transform* twin = pup.GetTransform().Find(path);
    ASSERT_TRUE(twin);
    const auto* worn = twin->GetGameObject().GetComponent<Renderer>();
    ASSERT_TRUE(worn && worn->GetSharedMaterial() && part->GetSharedMaterial());
    EXPECT_EQ(twin->GetGameObject().ActiveSelf(), part->GetGameObject().ActiveSelf());
    if (!part->GetGameObject().ActiveSelf()) continue;  // a hidden part keeps any colour
    const Vec4 want = part->GetSharedMaterial()->color, got = worn->GetSharedMaterial()->color;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], want[i]);
  }
}

TEST_F(TownGames, ThePupWearsTheSelectedDogsLook) {
  auto* spawner = engine.FindObjectOfType<OutDoorLoadDogs>();
  auto* lawn = At<ThemeEnterControl>("Park/FrisbeeLawn");
  ASSERT_TRUE(spawner && spawner->player && lawn);
  // A dog of the first body picked before the visit, then one of the second during it.
  PlayerPrefsKey::PlayerChange(1);
  lawn->Enter();
  Frames(3);
  auto* pup = At<Transform>("Park/FrisbeeLawn/Play/Pup/Model");
  ASSERT_TRUE(pup);
  ExpectSameLook(*spawner->player, pup->GetGameObject(), 1);
  PlayerPrefsKey::PlayerChange(5);
  Frames(1);
  ExpectSameLook(*spawner->player, pup->GetGameObject(), 5);
}

// Flicks from the cradle as a player makes them: how far up, how far sideways and over how
// many frames (a quick flick or a slower push; the ball follows the finger meanwhile).
struct Flick {
  float up, side;
  int frames;
  const char* outcome;  // "clean", "goal" or "miss"
};

TEST_F(TownGames, FlicksNearTheRightStrengthScoreAndFarOffOnesMiss) {
  auto* court = At<ThemeEnterControl>("Park/BallCourt");
  ASSERT_TRUE(court);
  court->Enter();
  auto* thrower = At<ThrowControl>("Park/BallCourt/Play/Ball");
  auto* score = At<BallCourtScore>("Park/BallCourt/Play/ScorePanel");
  ASSERT_TRUE(thrower && score);
  auto* body = thrower->GetComponent<Rigidbody>();
  std::string outcome;
  const int g =
      BallControl::OnGoal.AddListener([&](bool clean) { outcome = clean ? "clean" : "goal"; });
  const int f = BallControl::OnFail.AddListener([&] { outcome = "miss"; });
  const Flick flicks[] = {
      {200, 0, 4, "miss"},     // far too soft: short of the ring
      {230, 0, 4, "miss"},     // still too soft for the assist
      {270, 0, 4, "clean"},    // a little soft
      {300, 0, 4, "clean"},    // the right strength, quick
      {300, 0, 10, "clean"},   // the right strength, slower: the ball rises with the finger
      {300, 80, 6, "clean"},   // a little to the right
      {300, -80, 6, "clean"},  // a little to the left
      {345, 0, 4, "clean"},    // a little hard
      {400, 0, 4, "miss"},     // far too hard: off the board
      {300, 200, 6, "miss"},   // far off to the side
  };
  for (const Flick& flick : flicks) {
    SCOPED_TRACE(std::to_string(flick.up) + " up, " + std::to_string(flick.side) + " across, " +
                 std::to_string(flick.frames) + " frames");
    thrower->Reset();
    thrower->GetTransform().SetPosition(score->cradle);
    body->SetVelocity(Vec3(0));
    Frames(30);  // at rest in the cradle
    const Vec2 start(Camera::Main(engine)->WorldToScreenPoint(thrower->GetTransform().Position()));
    outcome.clear();
    Touch(start, TouchPhase::Began);
    for (int i = 1; i < flick.frames; ++i)
      Touch(start + Vec2(flick.side, flick.up) * (float(i) / flick.frames), TouchPhase::Moved);
    Touch(start + Vec2(flick.side, flick.up), TouchPhase::Ended);
    ASSERT_TRUE(thrower->isThrown);
    for (int i = 0; i < 200 && outcome.empty(); ++i) Frames(1);
    EXPECT_EQ(outcome, flick.outcome);
  }
  BallControl::OnGoal.RemoveListener(g);
  BallControl::OnFail.RemoveListener(f);
}

}  // namespace
}  // namespace pt::test
