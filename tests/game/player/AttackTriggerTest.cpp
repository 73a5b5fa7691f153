#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/PlayerAttackTrigger.h"
#include "game/world/CornController.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {

// Something the bite can hurt: writes down every hit, and lets them land or wards them off.
class BiteTarget : public Component, public Damageable {
 public:
  static void Reflect(TypeBuilder<BiteTarget>&) {}
  bool getDamaged(const DamageValues& DV) override {
    hits.push_back(DV);
    return lands;
  }
  std::vector<DamageValues> hits;
  bool lands = true;
};
PT_REGISTER_COMPONENT(BiteTarget);

namespace {

class AttackTriggerTest : public DogWorld {
 protected:
  void SetUp() override {
    Ground();
    Dog();
    Frames(2);
    mouth = move->playerController.Get();
    ASSERT_NE(mouth, nullptr);
  }
  // Where the mouth's volume is, in the world.
  Vec3 MouthCentre() {
    auto* sphere = mouth->GetComponent<SphereCollider>();
    return mouth->GetTransform().TransformPoint(sphere->center);
  }
  BiteTarget* Animal(bool trigger = false) {
    GameObject* o =
        Block("Animal", MouthCentre() + Vec3(0, 0, 0.3f), Vec3(0.3f), "Default", trigger);
    return o->AddComponent<BiteTarget>();
  }
  // A toy held still in the air (kinematic, no gravity) until the dog drops it.
  CornController* Toy(const std::string& name, const Vec3& at) {
    GameObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(at);
    o->AddComponent<SphereCollider>()->radius = 0.1f;
    auto* body = o->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    return o->AddComponent<CornController>();
  }
  bool Carried(const CornController& toy) {
    return toy.GetTransform().Parent() == mouth->hornParent.Get() && !toy.coll->IsEnabled() &&
           toy.rigid->isKinematic && !toy.rigid->useGravity;
  }
  PlayerAttackTrigger* mouth = nullptr;
};

TEST_F(AttackTriggerTest, BitesOnlyInAttackStatesWithTheDogsStrengthTimesTheMultiplier) {
  EXPECT_EQ(mouth->myAnimal.Get(), move);
  // The trigger is its own child of the head; toys are held at the mouth beside it.
  EXPECT_EQ(mouth->GetGameObject().Path(),
            move->GetGameObject().Path() + "/Body/Head/MouthTrigger");
  ASSERT_NE(mouth->hornParent.Get(), nullptr);
  EXPECT_EQ(mouth->hornParent->GetGameObject().Path(),
            move->GetGameObject().Path() + "/Body/Head/Mouth");
  for (float multiplier : {1.0f, 0.5f}) {
    SCOPED_TRACE(multiplier);
    mouth->damageMultiplier = multiplier;
    BiteTarget* animal = Animal();
    Frames(10);  // in reach, standing: no bite
    EXPECT_TRUE(animal->hits.empty());
    EXPECT_EQ(mouth->enemy.Get(), animal);

    Release(2);
    Frames(3);
    ASSERT_FALSE(animal->hits.empty());
    const Vec3 centre = animal->GetComponent<BoxCollider>()->GetBounds().center;
    for (const DamageValues& hit : animal->hits) EXPECT_FLOAT_EQ(hit.Amount, 10.0f * multiplier);
    const Vec3 dir = animal->hits.back().Direction;
    const Vec3 expected = move->GetTransform().Position() - centre;
    EXPECT_NEAR(dir.x, expected.x, 1e-3f);
    EXPECT_NEAR(dir.y, expected.y, 1e-3f);
    EXPECT_NEAR(dir.z, expected.z, 1e-3f);

    // Back to standing: bites stop.
    Frames(40);
    const size_t landed = animal->hits.size();
    Frames(10);
    EXPECT_EQ(animal->hits.size(), landed);
    engine.Destroy(&animal->GetGameObject());
    Frames(1);
  }

  // An animal's trigger collider never takes a bite, even mid-attack.
  BiteTarget* sensor = Animal(true);
  Frames(2);
  Release(2);
  Frames(3);
  EXPECT_TRUE(sensor->hits.empty());
}

// Teeth snap on the mouth's own source for a bite that lands, never for one warded off.
TEST_F(AttackTriggerTest, TeethSnapOnlyWhenTheBiteLands) {
  ASSERT_NE(mouth->biteAudio.Get(), nullptr);
  ASSERT_NE(mouth->biteClip, nullptr);
  for (bool lands : {true, false}) {
    SCOPED_TRACE(lands);
    BiteTarget* animal = Animal();
    animal->lands = lands;
    Frames(2);
    Release(2);
    for (int i = 0; i < 5 && animal->hits.empty(); ++i) Frames(1);
    ASSERT_FALSE(animal->hits.empty());
    const auto snaps = mouth->biteAudio->OneShotClips();
    if (lands) {
      ASSERT_FALSE(snaps.empty());
      for (const auto& clip : snaps) EXPECT_EQ(clip, mouth->biteClip);
    } else {
      EXPECT_TRUE(snaps.empty());
    }
    engine.Destroy(&animal->GetGameObject());
    Frames(40);
  }
}

TEST_F(AttackTriggerTest, RemembersTheLastToyInReachAndCarriesOneAtATime) {
  mouth->SetLickAction();  // nothing in reach: nothing changes
  EXPECT_FALSE(mouth->isHornOn);

  CornController* first = Toy("First", MouthCentre());
  Frames(2);
  CornController* second = Toy("Second", MouthCentre());
  Frames(2);
  EXPECT_EQ(mouth->corn.Get(), second);
  first->GetTransform().SetPosition(Vec3(20, 0.1f, 20));  // leaving forgets only its own
  Frames(2);
  EXPECT_EQ(mouth->corn.Get(), second);
  second->GetTransform().SetPosition(Vec3(-20, 0.1f, 20));
  Frames(2);
  EXPECT_EQ(mouth->corn.Get(), nullptr);

  // Picked up through the dog's carry action, which sets "Pick".
  second->GetTransform().SetPosition(MouthCentre());
  Frames(2);
  move->SetHorn();
  EXPECT_TRUE(mouth->isHornOn);
  EXPECT_TRUE(Anim().GetBool("Pick"));
  EXPECT_TRUE(Carried(*second));
  EXPECT_EQ(second->GetTransform().LocalPosition(), Vec3(0));  // no carry pose set: the mouth
  first->GetTransform().SetPosition(MouthCentre());            // another toy comes and goes: kept
  Frames(2);
  first->GetTransform().SetPosition(Vec3(20, 0.1f, 20));
  Frames(2);
  EXPECT_EQ(mouth->corn.Get(), second);
  move->SetHorn();
  EXPECT_FALSE(mouth->isHornOn);
  EXPECT_FALSE(Anim().GetBool("Pick"));
  EXPECT_EQ(second->GetTransform().Parent(), nullptr);  // back where it lay: the scene root
  EXPECT_TRUE(second->coll->IsEnabled());
  EXPECT_FALSE(second->rigid->isKinematic);
  EXPECT_TRUE(second->rigid->useGravity);
  EXPECT_EQ(mouth->corn.Get(), nullptr);

  // A toy destroyed while carried: the next carry action empties the mouth.
  Frames(2);
  // Its collider back on, the dropped toy enters the mouth again: ready to be picked up.
  EXPECT_EQ(mouth->corn.Get(), second);
  mouth->SetLickAction();
  EXPECT_TRUE(mouth->isHornOn);
  engine.Destroy(&second->GetGameObject());
  Frames(1);
  mouth->SetLickAction();
  EXPECT_FALSE(mouth->isHornOn);
}

}  // namespace
}  // namespace pt::test
