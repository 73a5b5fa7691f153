#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/CarBreakable.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "tests/game/ui/HudTestSupport.h"
#include "tests/game/world/WorldHud.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class CarBreakableTest : public DogWorld {
 protected:
  CarBreakableTest() {
    // Done before Car loads any clip, so the sounds come from the shared cache.
    hud_test::ShareSoundCache(engine);
    Ground();
    QuestMessages::Of(engine).Subscribe(nullptr, "Car", "", [this](const QuestMessage& m) {
      // Keeps the message's first value, or -1 for a message without values, so that both the
      // number and the order of messages can be compared.
      sent.push_back(m.values.empty() ? -1 : m.values[0].AsInt());
    });
  }
  // Left to each test, because without a HUD the reward takes another path, straight to the saved
  // balance and the player.
  void UseHud() { hud = engine.CreateObject("HUD")->AddComponent<WorldHud>(); }

  // A parked car of mass 2 at (0, 0, 6), its intact model of two parts, stand-in models and
  // effects (inert props), one crash and one breaking sound. `effects` collision templates.
  CarBreakable* Car(bool useHp, int effects = 3, bool models = true) {
    car = engine.CreateObject("Car");
    car->SetLayer(LayerMask::NameToLayer("Car"));
    car->GetTransform().SetPosition(Vec3(0, 0, 6));
    // Two messages told apart by their values, 0 and 1, so a test can see that both went out and
    // in which order.
    car->AddComponent<QuestMessageSender>()->messages = {{"Car", "", Value(0)},
                                                         {"Car", "", Value(1)}};
    body = car->AddComponent<Rigidbody>();
    // Kinematic, so the car keeps its place when hit and the positions used by the tests stay
    // valid.
    body->isKinematic = true;
    body->mass = 2;
    auto* box = car->AddComponent<BoxCollider>();
    box->size = Vec3(2, 1.4f, 3.6f);
    box->center = Vec3(0, 0.7f, 0);
    car->AddComponent<MeshRenderer>();
    GameObject* intact = engine.CreateObject(CarBreakable::kIntact, &car->GetTransform());
    engine.CreateObject("Body", &intact->GetTransform())->AddComponent<MeshRenderer>();
    engine.CreateObject("Roof", &intact->GetTransform())->AddComponent<MeshRenderer>();
    auto* c = car->AddComponent<CarBreakable>();
    c->UseHp = useHp;
    c->MaxHp = 100;
    const std::vector<std::string> props = {"Town/Bush", "Town/Rock", "Town/Flowers"};
    // The names repeat after three, so any number of effects can be asked for.
    for (int i = 0; i < effects; ++i) c->CollisionTemplates.push_back(props[i % 3]);
    if (models) c->BrokenTemplates = {"Town/Rock", "Town/Bush"};
    AudioSystem& audio = engine.GetService<AudioSystem>();
    c->CollisionSounds = {audio.LoadClip("Audio/Crash")};
    c->BreakingSounds = {audio.LoadClip("Audio/Explosion")};
    // The component starts in this frame, so its templates and sounds have to be filled in above
    // it. A test that needs different templates must pass arguments rather than change them
    // afterwards.
    engine.Frame();
    return c;
  }
  // The dog's own record of ramming the car at `speed`.
  Collision Hit(float speed) {
    // Built by hand, so the speed is exact and no physics step is involved. The contact lies on
    // the car's near face: the box is centred on z = 6 and 3.6 long, and 6 - 3.6 / 2 = 4.2. The
    // normal points back towards the dog.
    Collision hit;
    hit.collider = car->GetComponent<Collider>();
    hit.gameObject = car;
    hit.rigidbody = body;
    hit.transform = &car->GetTransform();
    ContactPoint p;
    p.point = Vec3(0, 0.6f, 4.2f);
    p.normal = Vec3(0, 0, -1);
    p.otherCollider = hit.collider;
    hit.contacts.push_back(p);
    hit.relativeVelocity = Vec3(0, 0, speed);
    return hit;
  }
  // Looks only at renderers on the car itself and under its intact model; one that is off is
  // enough for false. The wreck also hangs under the car once it breaks, so its renderers have to
  // be left out. Inactive objects are included in the search.
  bool IntactShown() const {
    for (auto* r : car->GetComponentsInChildren<MeshRenderer>(true))
      if (r->GetGameObject().GetTransform().IsChildOf(&car->GetTransform()) &&
          (&r->GetGameObject() == car ||
           r->GetGameObject().GetTransform().IsChildOf(car->GetTransform().Find("Intact"))) &&
          !r->IsEnabled())
        return false;
    return true;
  }
  static bool Shown(const Handle<Transform>& t) { return t && t->GetGameObject().ActiveSelf(); }

  WorldHud* hud = nullptr;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  std::vector<int> sent;
};

TEST_F(CarBreakableTest, StartBuildsTheModelsAndEffectsHidden) {
  CarBreakable* c = Car(true);
  EXPECT_FLOAT_EQ(c->currentHp, 100);
  ASSERT_TRUE(c->PrespawnedDamage && c->PrespawnedBroken);
  EXPECT_EQ(c->PrespawnedDamage->GetGameObject().Name(), "Prespawned damage object");
  EXPECT_EQ(c->PrespawnedBroken->GetGameObject().Name(), "Prespawned destructible object");
  EXPECT_FALSE(Shown(c->PrespawnedDamage));
  EXPECT_FALSE(Shown(c->PrespawnedBroken));
  ASSERT_EQ(c->PrespawnedCollisionObjects.size(), 3u);
  for (auto& e : c->PrespawnedCollisionObjects) EXPECT_FALSE(Shown(e));
  EXPECT_EQ(c->PrespawnedBroken->Position(), car->GetTransform().Position());
  EXPECT_TRUE(c->CollisionAudio && c->BreakAudio);
}

TEST_F(CarBreakableTest, WithoutHealthTheFirstHitBreaksAndPaysWithoutQuestMessages) {
  UseHud();
  CarBreakable* c = Car(false);
  // Even a speed of 1 is enough, since no health is kept in this mode.
  c->Damage(Hit(1));
  EXPECT_TRUE(c->broken);
  EXPECT_FALSE(IntactShown());
  EXPECT_TRUE(Shown(c->PrespawnedBroken));
  EXPECT_EQ(c->PrespawnedBroken->Parent(), &car->GetTransform());
  // The wreck's effect where the car was hit; the impact effect too.
  const Handle<Transform>& flames = c->PrespawnedCollisionObjects.back();
  EXPECT_TRUE(Shown(flames));
  EXPECT_EQ(flames->Parent(), c->PrespawnedBroken.Get());
  EXPECT_LT(glm::distance(flames->Position(), Vec3(0, 0.6f, 4.2f)), 1e-4f);
  // The effects have fixed roles by position: the first is the smoke, the second the impact and
  // the last the wreck's own.
  EXPECT_TRUE(Shown(c->PrespawnedCollisionObjects[1]));
  EXPECT_EQ(hud->rewards, 1);
  EXPECT_EQ(hud->coins, 5);
  EXPECT_EQ(hud->rewardExp, 50);
  EXPECT_EQ(hud->rewardTips, "Destroy Car");
  // The car does carry two messages, but they go out only for a car that uses health.
  EXPECT_TRUE(sent.empty());
}

TEST_F(CarBreakableTest, HealthFallsByImpactSpeedTimesMassThroughTheDamagedStateToTheBreak) {
  // A hit costs speed times mass, here speed x 2. From 100, a hit at 10 leaves 80; a further hit
  // at 45 costs 90 and gives -10, since health is not held at 0. The damaged state begins at
  // exactly 30 (35 x 2 = 70), not at 32, and a health of 0 already breaks the car.
  struct Case {
    const char* name;
    std::vector<float> speeds;
    std::vector<float> health;  // after each hit
    int damagedAt;              // the hit (from 1) that shows the damaged state, 0 never
    bool broken;
  };
  const std::vector<Case> cases = {
      {"four hits at 10, then a fifth", {10, 10, 10, 10, 10}, {80, 60, 40, 20, -0}, 4, true},
      {"from above 30 straight to below 0", {10, 45}, {80, -10}, 0, true},
      {"exactly to 30", {35}, {30}, 1, false},
      {"just above 30", {34}, {32}, 0, false},
  };
  UseHud();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The HUD and this list outlive each case's car, so what the previous case left has to be
    // cleared.
    sent.clear();
    hud->rewards = 0;
    CarBreakable* breakable = Car(true);
    for (size_t i = 0; i < c.speeds.size(); ++i) {
      breakable->Damage(Hit(c.speeds[i]));
      EXPECT_FLOAT_EQ(breakable->currentHp, c.health[i]) << "hit " << i + 1;
      // Once set, the flag stays set through the break, hence the comparison with "at or after"
      // the given hit. In the second case one blow goes past the damaged range, and the flag is
      // never set.
      EXPECT_EQ(breakable->damageEffect, c.damagedAt > 0 && static_cast<int>(i) + 1 >= c.damagedAt)
          << "hit " << i + 1;
    }
    EXPECT_EQ(breakable->broken, c.broken);
    EXPECT_EQ(hud->rewards, c.broken ? 1 : 0);
    EXPECT_EQ(sent, (c.broken ? std::vector<int>{0, 1} : std::vector<int>()));
    if (c.damagedAt > 0 && !c.broken) {
      EXPECT_TRUE(Shown(breakable->PrespawnedDamage));
      EXPECT_TRUE(Shown(breakable->PrespawnedCollisionObjects.front()));  // the smoke
      EXPECT_FALSE(IntactShown());
    }
    if (c.broken) {
      EXPECT_FALSE(Shown(breakable->PrespawnedDamage));
      EXPECT_TRUE(Shown(breakable->PrespawnedBroken));
    }
    engine.Destroy(car);
    Frames(1);
  }
}

TEST_F(CarBreakableTest, AWreckOnlyShowsTheImpactAndCrashesOnceTheBreakHasFinishedSounding) {
  UseHud();
  CarBreakable* c = Car(false);
  c->Damage(Hit(5));
  ASSERT_TRUE(c->BreakAudio->IsPlaying());
  EXPECT_FALSE(c->CollisionAudio->IsPlaying());  // stopped for the break
  const int coins = hud->coins;
  // Hidden by hand, because the first hit already showed it; only then does seeing it again prove
  // that a wreck still reacts.
  c->PrespawnedCollisionObjects[1]->GetGameObject().SetActive(false);
  c->Damage(Hit(5));
  EXPECT_TRUE(Shown(c->PrespawnedCollisionObjects[1]));  // the impact again
  EXPECT_FALSE(c->CollisionAudio->IsPlaying());          // not over the breaking sound
  EXPECT_EQ(hud->coins, coins);
  EXPECT_EQ(hud->rewards, 1);
  while (c->BreakAudio->IsPlaying()) Frames(1);
  // With the breaking sound over, the crash may be heard again, yet the reward count stays at one.
  c->Damage(Hit(5));
  EXPECT_TRUE(c->CollisionAudio->IsPlaying());
  EXPECT_EQ(hud->rewards, 1);
}

TEST_F(CarBreakableTest, MissingModelsOrEffectsAreSkipped) {
  {
    SCOPED_TRACE("no BrokenTemplates");
    // The capture has to exist before Car is called, as the message is logged during the frame
    // that Car runs.
    LogCapture log;
    CarBreakable* c = Car(false, 3, false);
    EXPECT_TRUE(
        log.Contains("Destructible: object Car has no BrokenTemplates assigned, disabling object"));
    EXPECT_FALSE(c->GetGameObject().ActiveSelf());
    engine.Destroy(car);
  }
  for (int effects : {0, 1}) {
    SCOPED_TRACE(effects);
    UseHud();
    CarBreakable* c = Car(true, effects);
    // 36 x 2 = 72 leaves 28, below the limit of 30. The next hit costs 40 and gives -12, so the
    // car breaks whether or not it passed through the damaged state.
    c->Damage(Hit(36));  // down to 28: damaged only with an effect for the smoke
    EXPECT_EQ(c->damageEffect, effects > 0);
    c->Damage(Hit(20));
    EXPECT_TRUE(c->broken);
    EXPECT_TRUE(Shown(c->PrespawnedBroken));
    // The one effect served as smoke and as the wreck's; none was the impact.
    if (effects == 1) {
      EXPECT_TRUE(Shown(c->PrespawnedCollisionObjects[0]));
      EXPECT_EQ(c->PrespawnedCollisionObjects[0]->Parent(), c->PrespawnedBroken.Get());
    }
    engine.Destroy(car);
    Frames(1);
  }
}

TEST_F(CarBreakableTest, WithoutAHudTheRewardStillReachesTheBalanceAndThePlayer) {
  Dog(Vec3(20, 0.1f, 0));
  Frames(1);
  // Balance and experience are read beforehand and compared by difference, so the test does not
  // rest on their starting values.
  const int coins = PlayerPrefsKey::GetGameCoins();
  const float exp = PlayerPrefsKey::PlayerCurrentExp();
  Car(false)->Damage(Hit(5));
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), coins + 5);
  EXPECT_FLOAT_EQ(PlayerPrefsKey::PlayerCurrentExp(), exp + 50);
}

TEST_F(CarBreakableTest, TheBlastThrowsLooseBodiesOnce) {
  UseHud();
  CarBreakable* c = Car(false);
  // These are set after the car has started, which is early enough because they are needed only
  // when it breaks.
  c->ApplyExplosionForce = true;
  c->ExplosionForce = 400;
  c->ExplosionRadius = 6;
  // The door stands 2 to the side of the car, within the radius of 6, so the blast drives it along
  // +x. The other body, 30 away, has to stay still.
  GameObject* near = engine.CreateObject("Door");
  near->GetTransform().SetPosition(Vec3(2, 0.5f, 6));
  auto* rb = near->AddComponent<Rigidbody>();
  near->AddComponent<BoxCollider>();
  near->AddComponent<BoxCollider>()->center = Vec3(0, 0.5f, 0);  // two parts, one body
  GameObject* far = engine.CreateObject("Far");
  far->GetTransform().SetPosition(Vec3(30, 0.5f, 6));
  auto* farBody = far->AddComponent<Rigidbody>();
  far->AddComponent<BoxCollider>();
  // The bodies get time to settle on the ground first, so the speed read one frame after the hit
  // comes from the blast and not from falling.
  Frames(10);
  c->Damage(Hit(5));
  Frames(1);
  EXPECT_GT(rb->Velocity().x, 1.0f);
  EXPECT_NEAR(glm::length(farBody->Velocity()), 0.0f, 0.05f);
}

TEST_F(CarBreakableTest, AMovingDogDamagesACarOncePerContactAndAStandingDogNever) {
  UseHud();
  CarBreakable* c = Car(true);
  // Standing against the car's back: no damage, however long.
  Dog(Vec3(0, 0.1f, 3.6f));
  Frames(30);
  EXPECT_FLOAT_EQ(c->currentHp, 100);
  // Running into it and pushing on: one hit.
  move->GetTransform().SetPosition(Vec3(0, 0.1f, -2));
  // The dog starts well short of the car's near face at z = 4.2 and runs towards it with the stick
  // held forward.
  Stick(Vec2(0, 1));
  Frames(30);
  // An impact at running speed takes 10 x 2 (the contact may start again as the dog bounces).
  EXPECT_LT(c->currentHp, 100);
  // Each hit takes 20, so the loss divided by 20 must be a whole number; damage on every physics
  // step or at some partial speed would show up here. One or two hits are accepted, leaving 80 or
  // 60, both well above the damaged limit.
  const float impacts = (100 - c->currentHp) / 20.0f;
  EXPECT_NEAR(impacts, std::round(impacts), 0.01f);
  EXPECT_LE(impacts, 2.01f);
  const float after = c->currentHp;
  Frames(30);  // still pressing against it: every step of the contact, no more damage
  EXPECT_FLOAT_EQ(c->currentHp, after);
  EXPECT_FALSE(c->broken);
}

}  // namespace
}  // namespace pt::test
