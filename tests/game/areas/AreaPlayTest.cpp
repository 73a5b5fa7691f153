// The areas' errands and things that are played, not just reached: herding the farm's sheep
// into its pen, ramming the tractor, buying a vegetable for the delivery sled, harnessing the
// snowfield's sled and knocking over a snowman, and the meadow's time bomb, picnic bowl and
// bed, hoop lane and frisbee lawn. Each is played as the player would (the dog driven by the
// stick, the HUD's buttons, touches) and ends with the errand done and paid.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerMoveController.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/ExploreUI.h"
#include "game/world/BallControl.h"
#include "game/world/BallCourtScore.h"
#include "game/world/BombUI.h"
#include "game/world/CarBreakable.h"
#include "game/world/FrisbeeFetch.h"
#include "game/world/FrisbeeScore.h"
#include "game/world/InDoorControl.h"
#include "game/world/QuestSend.h"
#include "game/world/SceneWildAnimalAction.h"
#include "game/world/SledControl.h"
#include "game/world/ThemeEnterControl.h"
#include "game/world/ThrowControl.h"
#include "game/world/ToyFrisbee.h"
#include "game/world/VegetableItem.h"
#include "packages/breakables/Breakable.h"
#include "packages/input_device/InputDevice.h"
#include "packages/quest/QuestSystem.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// Under the sanitizers (an area's load takes some 10 s there) the herd and the frisbee are
// played, which run the most of the areas' own code; the components of the others have their
// own tests there.
#ifdef PAWTOWN_SANITIZED
#define PLAIN_BUILD_ONLY() GTEST_SKIP() << "played in the plain build"
#else
#define PLAIN_BUILD_ONLY() static_cast<void>(0)
#endif

class AreaPlayTest : public ::testing::Test {
 protected:
  AreaPlayTest() { PlayerPrefsKey::ResetRunTimeFields(); }
  ~AreaPlayTest() override { PlayerPrefsKey::ResetRunTimeFields(); }

  // The area loaded with its dog, the errand `quest` accepted from the keeper.
  void Play(const std::string& scene, const std::string& quest) {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow(scene));
    engine.Frame();
    move = engine.FindObjectOfType<PlayerMoveController>();
    hud = ExploreUI::main.Get();
    ASSERT_TRUE(move && hud);
    ASSERT_TRUE(Quests().Accept(quest));
    this->quest = quest;
    pay = Quests().Find(quest)->onSuccess.at(0).value.AsInt();
  }
  QuestSystem& Quests() { return QuestSystem::Of(engine); }
  QuestState State() { return *Quests().GetState(quest); }
  // The active object at `path`, with its component T.
  GameObject& At(const std::string& path) {
    GameObject* o = engine.FindObject(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = At(path).GetComponent<T>();
    if (!c) throw std::runtime_error("nothing of that type at " + path);
    return *c;
  }
  // The dog put down at `at` (y: above the ground there) facing `yaw`, standing still.
  void Teleport(const Vec3& at, float yaw) {
    move->GetTransform().SetPosition(at);
    move->GetTransform().SetEulerAngles(Vec3(0, yaw, 0));
    if (auto* body = move->GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
    engine.RunFrames(3);
  }
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s * 30 + 0.5)); }
  InputDevice& Device() { return InputDevice::Active(engine); }
  void Run(double s) {
    Device().SetScriptStick(Vec2(0, 1));
    Seconds(s);
    Device().SetScriptStick(Vec2(0));
  }
  static bool Shown(const Handle<GameObject>& o) { return o && o->ActiveInHierarchy(); }
  // Standing at the sled's hitch, the HUD's harness button couples it.
  void Harness(SledControl& sled) {
    const Vec3 hitch = sled.GetTransform().Position();
    Teleport(hitch + sled.GetTransform().Forward() * 1.2f + Vec3(0, 0.3f, 0),
             sled.GetTransform().EulerAngles().y);
    ASSERT_EQ(move->sledControl.Get(), &sled);
    ASSERT_TRUE(Shown(hud->MountButton));
    hud->MountClick();
    ASSERT_TRUE(sled.isEquip);
  }
  void Touch(const Vec2& at, TouchPhase phase) {
    engine.GetService<Input>().FeedTouch(0, at, phase);
    engine.Frame();
  }
  // The dog walks up to the attraction's entrance and enters it from the HUD.
  void Enter(ThemeEnterControl& game, const Vec3& entrance) {
    Teleport(entrance, 0);
    ASSERT_EQ(hud->EnterControl.Get(), &game);
    ASSERT_TRUE(Shown(hud->EnterButton));
    hud->ClickEnter();
    ASSERT_TRUE(game.IsPlay);
    ASSERT_TRUE(game.PlayCamera && game.PlayCamera->ActiveInHierarchy());
  }

  LogCapture log;
  Engine engine{HeadlessConfig()};
  PlayerMoveController* move = nullptr;
  ExploreUI* hud = nullptr;
  std::string quest;
  int pay = 0;
};

TEST_F(AreaPlayTest, TheSheepChasedThroughTheGateIsHerdedIntoThePen) {
  Play("Farm", "FarmPen");
  auto* surface = engine.FindObjectOfType<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  if (surface->BuildPending()) {
    ASSERT_TRUE(surface->FinishBuild());
  }
  engine.Frame();
  auto& sheep = Get<SceneWildAnimalAction>("SheepPen/Sheep/Sheep0");
  auto& fold = Get<QuestSend>("SheepPen/Fold");
  // The sheep grazing a few metres south of the gate, the dog coming up behind it.
  const Vec3 gate = fold.GetTransform().Position() + Vec3(0, 0, -10);
  auto* agent = sheep.GetComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  ASSERT_TRUE(agent->Warp(gate + Vec3(0, 0, -3)));
  sheep.GetTransform().SetEulerAngles(Vec3(0, 180, 0));
  engine.Frame();
  const int coins = PlayerPrefsKey::GetGameCoins();
  Teleport(gate + Vec3(0, 0.3f, -9), 0);
  bool fled = false;
  Device().SetScriptStick(Vec2(0, 1));
  for (int i = 0; i < 240 && State() != QuestState::Successful; ++i) {
    engine.Frame();
    fled = fled || sheep.m_state == SceneWildAnimalAction::State::Evade;
  }
  Device().SetScriptStick(Vec2(0));
  EXPECT_TRUE(fled);
  EXPECT_TRUE(fold.isSended);
  EXPECT_EQ(State(), QuestState::Successful);
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + fold.value + pay);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(AreaPlayTest, RammingTheTractorAgainAndAgainWrecksIt) {
  PLAIN_BUILD_ONLY();
  Play("Farm", "FarmTractor");
  auto& tractor = Get<CarBreakable>("Yard/Tractor");
  ASSERT_TRUE(tractor.UseHp);
  const Vec3 at = tractor.GetTransform().Position();
  const Vec3 side = tractor.GetTransform().Right();
  const int coins = PlayerPrefsKey::GetGameCoins();
  int rams = 0;
  for (; rams < 12 && !tractor.broken; ++rams) {
    // From five metres off its flank, running at it.
    const Vec3 from = at + side * 5.0f;
    Teleport(Vec3(from.x, at.y + 0.3f, from.z), tractor.GetTransform().EulerAngles().y - 90);
    Run(1.2);
    EXPECT_EQ(tractor.broken, tractor.currentHp <= 0) << rams;
  }
  EXPECT_TRUE(tractor.broken);
  EXPECT_GT(rams, 1);  // its health takes more than one bump
  EXPECT_EQ(State(), QuestState::Successful);
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + CarBreakable::kRewardCoins + pay);
}

TEST_F(AreaPlayTest, AtTheFarmStallTheHarnessedSledTakesABoughtVegetable) {
  PLAIN_BUILD_ONLY();
  Play("Farm", "FarmStall");
  auto& sled = Get<SledControl>("Yard/Market/Sled");
  auto& pumpkins = Get<VegetableItem>("Yard/Market/PumpkinBasket");
  Harness(sled);
  EXPECT_EQ(State(), QuestState::Active);  // harnessing is not buying
  PlayerPrefsKey::Store().SetInt(PlayerPrefsKey::kGameCoins, 10);
  pumpkins.VegetableBasketClicked();
  ASSERT_TRUE(Shown(hud->BuyVegButton));
  hud->VegBuyClick();
  ASSERT_EQ(sled.VegTrans->ChildCount(), 1);
  EXPECT_EQ(sled.VegTrans->GetChild(0)->GetGameObject().Name(), "Pumpkin");
  EXPECT_EQ(State(), QuestState::Successful);
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), 10 - pumpkins.prices + pay);
}

TEST_F(AreaPlayTest, TheSnowfieldsSledIsHarnessedAndPulledAlong) {
  PLAIN_BUILD_ONLY();
  Play("Snowfield", "SnowSled");
  auto& sled = Get<SledControl>("SledRun/Sled");
  const int coins = PlayerPrefsKey::GetGameCoins();
  const Vec3 start = sled.GetTransform().Position();
  Harness(sled);
  EXPECT_EQ(State(), QuestState::Successful);
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + pay);
  Seconds(1);
  Run(1.5);
  Seconds(0.5);
  EXPECT_GT(glm::distance(sled.GetTransform().Position(), start), 3.0f);
  EXPECT_LT(glm::distance(sled.GetTransform().Position(), move->GetTransform().Position()), 2.5f);
}

TEST_F(AreaPlayTest, ASnowmanTheDogRunsIntoTumblesApart) {
  PLAIN_BUILD_ONLY();
  Play("Snowfield", "SnowSnowmen");
  auto& snowman = Get<Breakable>("Snowmen/Snowman0");
  ASSERT_TRUE(snowman.pieces);
  EXPECT_FALSE(snowman.pieces->ActiveSelf());
  const Vec3 at = snowman.GetTransform().Position();
  Teleport(at + Vec3(-4.5f, 0.3f, 0), 90);  // west of it, facing east
  Run(1.0);
  EXPECT_TRUE(snowman.broken);
  EXPECT_TRUE(snowman.pieces->ActiveSelf());
  EXPECT_FALSE(snowman.intact->ActiveSelf());
  // The others stand.
  EXPECT_FALSE(Get<Breakable>("Snowmen/Snowman1").broken);
}

TEST_F(AreaPlayTest, TheMeadowsBombOpensItsWiresForTheDogAndTheBlueOneDefusesIt) {
  PLAIN_BUILD_ONLY();
  Play("Meadow", "MeadowBomb");
  GameObject& bomb = At("BallCourt/Bomb");
  Transform* wires = At("Canvas").GetTransform().Find("Panel_Bomb");
  ASSERT_NE(wires, nullptr);
  GameObject& panel = wires->GetGameObject();
  EXPECT_FALSE(panel.ActiveSelf());
  const int coins = PlayerPrefsKey::GetGameCoins();
  const Vec3 at = bomb.GetTransform().Position();
  Teleport(at + Vec3(0, 0.3f, -3.5f), 0);
  Run(0.6);
  ASSERT_TRUE(panel.ActiveSelf());
  EXPECT_FALSE(Device().TouchControls());
  panel.GetComponent<BombUI>()->SelectLine(2);
  engine.RunFrames(2);
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_TRUE(Device().TouchControls());
  EXPECT_EQ(State(), QuestState::Successful);
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + pay);
}

TEST_F(AreaPlayTest, AtTheMeadowsPicnicTheDogEatsFromTheBowlAndNapsInTheBed) {
  PLAIN_BUILD_ONLY();
  struct Case {
    const char* quest;
    const char* spot;
    int action;  // the HUD's action button: 0 eat, 1 sleep
  };
  for (const Case& c :
       {Case{"MeadowLunch", "Picnic/FoodBowlSpot", 0}, Case{"MeadowNap", "Picnic/BedSpot", 1}}) {
    SCOPED_TRACE(c.quest);
    Play("Meadow", c.quest);
    auto& spot = Get<InDoorControl>(c.spot);
    const int coins = PlayerPrefsKey::GetGameCoins();
    Teleport(spot.GetTransform().Position() + Vec3(0.4f, 0.3f, 0), 0);
    ASSERT_EQ(hud->IndoorControl.Get(), &spot);
    ASSERT_TRUE(Shown(c.action == 0 ? hud->EatButton : hud->SleepButton));
    hud->InDoorAction(c.action);
    ASSERT_TRUE(spot.IsPlay);
    for (int i = 0; i < 300 && spot.IsPlay; ++i) engine.Frame();
    EXPECT_FALSE(spot.IsPlay);
    EXPECT_EQ(State(), QuestState::Successful);
    EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + pay);
  }
}

TEST_F(AreaPlayTest, TheMeadowsHoopLaneScoresAStraightFlick) {
  PLAIN_BUILD_ONLY();
  Play("Meadow", "MeadowCourt");
  auto& court = Get<ThemeEnterControl>("BallCourt/BallGame");
  const Vec3 counter = court.GetTransform().Position() + Vec3(0, 0.3f, -2.8f);
  Enter(court, counter);
  Seconds(1.3);  // the ball settles in its cradle
  auto& ball = Get<ThrowControl>("BallCourt/BallGame/Play/Ball");
  auto& score = Get<BallCourtScore>("BallCourt/BallGame/Play/ScorePanel");
  // A ball that ends a throw out of reach goes back to this court's cradle, where it lies now.
  EXPECT_LT(glm::distance(score.cradle, ball.GetTransform().Position()), 0.05f);
  const Vec3 seen = Camera::Main(engine)->WorldToScreenPoint(ball.GetTransform().Position());
  EXPECT_NEAR(seen.x, 640, 10);
  EXPECT_NEAR(seen.y, 160, 10);
  const Vec2 from(seen);
  Touch(from, TouchPhase::Began);
  for (int i = 1; i <= 3; ++i) Touch(from + Vec2(0, 100.0f * i), TouchPhase::Moved);
  Touch(from + Vec2(0, 300), TouchPhase::Ended);
  for (int i = 0; i < 150 && score.goals == 0; ++i) engine.Frame();
  EXPECT_EQ(score.throws, 1);
  EXPECT_EQ(score.goals, 1);
}

TEST_F(AreaPlayTest, TheMeadowsFrisbeeIsThrownOverTheLawnAndFetched) {
  Play("Meadow", "MeadowLawn");
  auto& lawn = Get<ThemeEnterControl>("FrisbeeLawn/FrisbeeGame");
  const Vec3 mark = At("FrisbeeLawn/FrisbeeGame/ThrowMark").GetTransform().Position();
  Enter(lawn, mark + Vec3(0, 0.3f, 0));
  engine.RunFrames(5);
  ToyFrisbee* frisbee = ToyFrisbee::instance.Get();
  ASSERT_NE(frisbee, nullptr);
  auto& pup = Get<FrisbeeFetch>("FrisbeeLawn/FrisbeeGame/Play/Pup");
  auto& score = Get<FrisbeeScore>("FrisbeeLawn/FrisbeeGame/Play/ScorePanel");
  const Vec2 at(Camera::Main(engine)->WorldToScreenPoint(frisbee->GetTransform().Position()));
  EXPECT_NEAR(at.x, 640, 10);
  EXPECT_NEAR(at.y, 90, 12);
  Touch(at, TouchPhase::Began);
  for (float dy : {6.0f, 60.0f, 120.0f, 180.0f, 240.0f}) Touch(at + Vec2(0, dy), TouchPhase::Moved);
  Touch(at + Vec2(0, 240), TouchPhase::Ended);
  ASSERT_TRUE(frisbee->is_flay);
  bool ran = false;
  for (int i = 0; i < 300 && !(ran && pup.state == FrisbeeFetch::Sitting); ++i) {
    engine.Frame();
    ran = ran || pup.state == FrisbeeFetch::Running;
  }
  EXPECT_TRUE(ran);
  EXPECT_EQ(pup.state, FrisbeeFetch::Sitting);
  EXPECT_EQ(score.throws, 1);
  EXPECT_GT(score.lastDistance, 3.0f);
}

}  // namespace
}  // namespace pt::test
