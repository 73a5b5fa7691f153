#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Slider.h"
#include "game/world/CoinBurst.h"
#include "game/world/DisableWildActionScript.h"
#include "game/world/FleeProbes.h"
#include "game/world/SceneWildAnimalAction.h"
#include "game/world/SpawnAnimals.h"
#include "game/world/TriggerSensor.h"
#include "packages/nav_markers/NavigationMarker.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

using State = SceneWildAnimalAction::State;

class WildAnimalTest : public DogWorld {
 protected:
  WildAnimalTest() {
    GameObject* ground = Block("Ground", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
    ground->SetTag("Floor");
    QuestMessages::Of(engine).Subscribe(nullptr, "Animal", "",
                                        [this](const QuestMessage&) { ++sent; });
  }
  void Mesh() {
    auto* surface = engine.CreateObject("NavSurface")->AddComponent<NavMeshSurface>();
    surface->buildOnAwake = false;
    ASSERT_TRUE(surface->BuildNavMesh());
  }
  // A fox: kinematic capsule on "Enemy", agent, the wild animals' animator and a quest sender.
  SceneWildAnimalAction* Animal(const Vec3& at) {
    GameObject* o = engine.CreateObject("Fox");
    o->SetLayer(LayerMask::NameToLayer("Enemy"));
    o->GetTransform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = Vec3(0, 0.5f, 0);
    capsule->radius = 0.3f;
    capsule->height = 1;
    auto* body = o->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->speed = 4;
    auto* animator = o->AddComponent<Animator>();
    animator->controller = "WildAnimal";
    animator->Rebind();
    o->AddComponent<QuestMessageSender>()->messages = {{"Animal", "", Value()}};
    return o->AddComponent<SceneWildAnimalAction>();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 30 + 0.5)); }
  Player& Vitals() { return *move->GetComponent<Player>(); }

  int sent = 0;
};

TEST_F(WildAnimalTest, HitsTakeLifeLessDefenceAndTheBarShowsWholeNumbersNeverBelowZero) {
  struct Case {
    float defense, hit, life;
    int bar;  // -1: not checked
    bool dead;
  };
  for (const Case& c :
       {Case{0, 10, 90, 90, false}, Case{0, 12.5f, 87.5f, 87, false}, Case{0, 100, 0, 0, true},
        Case{0, 150, -50, 0, true}, Case{5, 10, 95, 95, false}, Case{20, 10, 110, -1, false}}) {
    SCOPED_TRACE(c.hit);
    GameObject* o = engine.CreateObject("Animal");
    auto* slider = engine.CreateObject("Bar", &o->GetTransform())->AddComponent<Slider>();
    slider->minValue = -1000;  // the bar's own range must not hide what the animal shows
    slider->maxValue = 1000;
    auto* animal = o->AddComponent<SceneWildAnimalAction>();
    animal->bloodBar = slider;
    animal->defense = c.defense;
    animal->getDamaged(DamageValues(Vec3(0), c.hit));
    EXPECT_FLOAT_EQ(animal->life, c.life);
    if (c.bar >= 0) {
      EXPECT_FLOAT_EQ(slider->value, static_cast<float>(c.bar));
    }
    EXPECT_EQ(animal->Death, c.dead);
    engine.Destroy(o);
    Frames(1);
  }
}

TEST_F(WildAnimalTest, BarFillsAtCreationAndGuardsIgnoreHits) {
  GameObject* o = engine.CreateObject("Animal");
  o->SetActive(false);
  auto* slider = engine.CreateObject("Bar", &o->GetTransform())->AddComponent<Slider>();
  auto* animal = o->AddComponent<SceneWildAnimalAction>();
  animal->life = 30.7f;
  animal->bloodBar = slider;
  o->SetActive(true);  // created now, with the bar set
  EXPECT_FLOAT_EQ(slider->maxValue, 30);

  EXPECT_TRUE(animal->getDamaged(DamageValues(Vec3(0), 10)));
  EXPECT_TRUE(animal->isTakingDamage);
  EXPECT_FALSE(animal->getDamaged(DamageValues(Vec3(0), 10)));  // inside the window: nothing
  EXPECT_FLOAT_EQ(animal->life, 20.7f);
  Seconds(0.6);
  EXPECT_FALSE(animal->isTakingDamage);
  animal->inmune = true;
  EXPECT_FALSE(animal->getDamaged(DamageValues(Vec3(0), 10)));
  EXPECT_FLOAT_EQ(animal->life, 20.7f);
  animal->inmune = false;
  EXPECT_TRUE(animal->getDamaged(DamageValues(Vec3(0), 20.7f)));  // exactly 0 counts as death
  EXPECT_TRUE(animal->Death);
  Seconds(0.6);
  EXPECT_FALSE(animal->getDamaged(DamageValues(Vec3(0), 10)));  // the dead take nothing
  EXPECT_FLOAT_EQ(animal->life, 0);
}

TEST_F(WildAnimalTest, DeathBurstsCoinsPaysTheDogAndHidesTheMarker) {
  auto* hud = engine.CreateObject("HUD")->AddComponent<RecordingHud>();
  Dog(Vec3(10, 0.1f, 0));
  Frames(2);
  const float exp = Vitals().CurrentExp;
  SceneWildAnimalAction* badger = Animal(Vec3(0));
  badger->life = 30;
  badger->value = 3;
  badger->score = 20;
  GameObject* marker = engine.CreateObject("Marker", &badger->GetTransform());
  marker->AddComponent<NavigationMarker>();
  Frames(2);

  badger->getDamaged(DamageValues(Vec3(0), 30));
  EXPECT_TRUE(badger->Death);
  EXPECT_EQ(hud->coins, 3);
  EXPECT_FLOAT_EQ(Vitals().CurrentExp, exp + 20);
  EXPECT_EQ(sent, 1);
  EXPECT_FALSE(marker->ActiveSelf());
  EXPECT_NE(engine.FindObjectOfType<CoinBurst>(), nullptr);
  badger->SetState(&move->GetTransform(), State::Pursue);  // the dead ignore every state
  EXPECT_EQ(badger->m_state, State::Nono);

  // Without a HUD or a player the coins still reach the stored balance.
  engine.Destroy(&hud->GetGameObject());
  engine.Destroy(&move->GetGameObject());
  Frames(1);
  const int before = PlayerPrefsKey::GetGameCoins();
  SceneWildAnimalAction* rabbit = Animal(Vec3(3, 0, 0));
  rabbit->value = 2;
  rabbit->getDamaged(DamageValues(Vec3(0), 100));
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), before + 2);
}

TEST_F(WildAnimalTest, PursuerBitesInReachWandersOffFromADeadDogAndNeverBitesWithoutVitals) {
  Mesh();
  Dog(Vec3(0, 0.1f, 0));
  Frames(2);
  SceneWildAnimalAction* boar = Animal(Vec3(3, 0, 0));
  Frames(2);
  ASSERT_TRUE(boar->agent->IsOnNavMesh());
  const int health = Vitals().CurrentHealth;
  boar->SetState(&move->GetTransform(), State::Pursue);
  EXPECT_EQ(boar->playerBlood.Get(), &Vitals());
  Frames(2);
  EXPECT_EQ(Vitals().CurrentHealth, health - 10);
  EXPECT_TRUE(boar->agent->isStopped);
  EXPECT_FALSE(boar->anim->GetBool("Run"));
  Frames(3);  // the bite plays out before the next
  EXPECT_EQ(Vitals().CurrentHealth, health - 10);
  Seconds(3);
  EXPECT_LT(Vitals().CurrentHealth, health - 10);  // and then it bites again

  Vitals().death = true;
  Frames(1);
  EXPECT_EQ(boar->m_state, State::Wander);

  // A target without vitals cannot be judged: it is taken as alive and never bitten.
  Vitals().death = false;
  GameObject* post = Block("Post", Vec3(3, 0.5f, 3), Vec3(0.3f, 1, 0.3f));
  boar->SetState(&post->GetTransform(), State::Pursue);
  EXPECT_EQ(boar->playerBlood.Get(), nullptr);
  Seconds(1);
  EXPECT_EQ(boar->m_state, State::Pursue);
  // The target gone: the pursuit ends.
  engine.Destroy(post);
  Frames(2);
  EXPECT_EQ(boar->m_state, State::Nono);
  EXPECT_FALSE(boar->agent->IsEnabled());
}

TEST_F(WildAnimalTest, OnlyFollowPursuerSendsOneMessageHoweverOftenItArrivesAndNeverBites) {
  Mesh();
  Dog(Vec3(0, 0.1f, 0));
  Frames(2);
  SceneWildAnimalAction* lamb = Animal(Vec3(3, 0, 0));
  lamb->OnlyFollow = true;
  lamb->pursueSpeed = 6;
  Frames(2);
  const int health = Vitals().CurrentHealth;
  lamb->SetState(&move->GetTransform(), State::Pursue);
  Frames(2);
  EXPECT_TRUE(lamb->isFind);
  EXPECT_EQ(sent, 1);
  for (float x : {-15.0f, 10.0f}) {  // the dog runs off; the lamb follows it there
    move->GetTransform().SetPosition(Vec3(x, 0.1f, 5));
    Seconds(4);
    EXPECT_LT(glm::length(lamb->GetTransform().Position() - move->GetTransform().Position()), 5.5f);
  }
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(Vitals().CurrentHealth, health);
}

TEST_F(WildAnimalTest, FleePointLiesAwayFromTheTargetAndTheSearchStopsAtItsBound) {
  Mesh();
  SceneWildAnimalAction* fox = Animal(Vec3(0));
  fox->evadeSpeed = 50;  // a step of 50 x 0.02 = 1 times the distance
  GameObject* chaser = engine.CreateObject("Chaser");
  Frames(2);
  fox->evadeTransform = &chaser->GetTransform();

  struct Case {
    Vec3 chaser;
    bool found;
    Vec3 point;
  };
  Vec3 p;
  for (const Case& c : {Case{Vec3(-2, 0, 0), true, Vec3(2, 0, 0)},    // clear ground ahead
                        Case{Vec3(0, 0, -40), true, Vec3(0, 0, 40)},  // past the ground: height 0
                        Case{Vec3(0, 5, 0), false, Vec3(0)}}) {       // a zero step
    SCOPED_TRACE(c.chaser.z);
    chaser->GetTransform().SetPosition(c.chaser);
    engine.Frame();  // inside a physics step the time step is the fixed one
    fox->evadeSpeed = 50 * engine.GetTime().FixedDeltaTime() / engine.GetTime().DeltaTime();
    ASSERT_EQ(fox->NextFleePoint(p), c.found);
    if (c.found) {
      EXPECT_NEAR(p.x, c.point.x, 1e-3f);
      EXPECT_NEAR(p.y, c.point.y, 1e-3f);
      EXPECT_NEAR(p.z, c.point.z, 1e-3f);
    }
  }

  // Ground that is not "Floor" all along the way: every probe blocked, the animal stays put.
  Block("Rocks", Vec3(20, 1, 0), Vec3(38, 2, 10));
  chaser->GetTransform().SetPosition(Vec3(-1, 0, 0));
  fox->evadeSpeed = 0.1f / engine.GetTime().DeltaTime();  // 0.1 m: probes to 1.5 m
  EXPECT_TRUE(fox->NextFleePoint(p));
  fox->GetTransform().SetPosition(Vec3(1.5f, 0, 0));
  chaser->GetTransform().SetPosition(Vec3(0.5f, 0, 0));
  EXPECT_FALSE(fox->NextFleePoint(p));
}

// The evaders' searches of one physics step run together, a round of rays per candidate, and
// find what each animal's own search finds; one blocked all along keeps its destination.
TEST_F(WildAnimalTest, BatchedFleeSearchesFindWhatEachOwnSearchFinds) {
  Mesh();
  struct Case {
    float z;
    bool found;
    float x;  // of the point found
  };
  const Case cases[] = {{-10, true, 1}, {0, true, 5}, {10, false, 0}};
  std::vector<SceneWildAnimalAction*> foxes;
  for (const Case& c : cases) foxes.push_back(Animal(Vec3(0, 0, c.z)));
  Frames(2);
  Block("Rocks", Vec3(2.25f, 1, 0), Vec3(4.5f, 2, 2));  // the first two candidates of row 0
  Block("Cliff", Vec3(8.5f, 1, 10), Vec3(17, 2, 2));    // every candidate of row 10
  auto& probes = engine.GetService<FleeProbes>();
  const float dt = engine.GetTime().DeltaTime();
  std::vector<Vec3> expected(foxes.size()), before(foxes.size());
  for (size_t i = 0; i < foxes.size(); ++i) {
    SceneWildAnimalAction* fox = foxes[i];
    fox->m_state = State::Evade;
    fox->evadeTransform = &engine.CreateObject("Chaser")->GetTransform();
    fox->evadeTransform->SetPosition(Vec3(-1, 0, cases[i].z));
    fox->evadeSpeed = 1 / dt;  // steps of 1 m
    ASSERT_EQ(fox->NextFleePoint(expected[i]), cases[i].found) << i;
    if (cases[i].found) {
      EXPECT_NEAR(expected[i].x, cases[i].x, 1e-3f) << i;
    }
    fox->hitPosition = Vec3(7);
    before[i] = fox->agent->Destination();
    probes.Request(*fox, fox->GetTransform().Position(), Vec3(1, 0, 0));
  }
  const int rounds = probes.Rounds();
  probes.Run();
  EXPECT_EQ(probes.Rounds() - rounds, SceneWildAnimalAction::kMaxFleeProbes);  // not 1 + 3 + 8
  EXPECT_EQ(probes.Queued(), 0u);
  for (size_t i = 0; i < foxes.size(); ++i) {
    SCOPED_TRACE(i);
    const Vec3 dest = foxes[i]->agent->Destination();
    if (!cases[i].found) {
      EXPECT_EQ(dest, before[i]);
      EXPECT_EQ(foxes[i]->hitPosition, Vec3(7));
      continue;
    }
    EXPECT_NEAR(dest.x, expected[i].x, 1e-3f);
    EXPECT_NEAR(dest.z, expected[i].z, 1e-3f);
    EXPECT_NEAR(foxes[i]->hitPosition.y, 0, 1e-3f);
  }
}

TEST_F(WildAnimalTest, SensorsSwitchTheStateForTheirLayersOnly) {
  Mesh();
  SceneWildAnimalAction* rabbit = Animal(Vec3(0));
  GameObject* s = engine.CreateObject("Sensor", &rabbit->GetTransform());
  s->SetLayer(LayerMask::NameToLayer("Enemy"));
  auto* zone = s->AddComponent<SphereCollider>();
  zone->radius = 4;
  zone->isTrigger = true;
  auto* sensor = s->AddComponent<TriggerSensor>();
  sensor->wildAniaml = rabbit;
  sensor->tiggerLayer.value = 1u << LayerMask::NameToLayer("Player");
  sensor->sensorState = State::Evade;
  sensor->enter = sensor->exit = true;
  rabbit->evadeSpeed = 40;
  GameObject* ball = Block("Ball", Vec3(2, 0.5f, 0), Vec3(0.3f));
  ball->AddComponent<Rigidbody>()->SetUseGravity(false);
  Frames(3);
  EXPECT_EQ(rabbit->m_state, State::Nono);  // not on a layer it reacts to

  Dog(Vec3(2, 0.1f, 0));
  Frames(3);
  EXPECT_EQ(rabbit->m_state, State::Evade);
  EXPECT_EQ(rabbit->evadeTransform->Root(), &move->GetTransform());
  EXPECT_TRUE(rabbit->anim->GetBool("Run"));
  Seconds(1);
  EXPECT_LT(rabbit->GetTransform().Position().x, -1.0f);  // ran away from the dog
  move->GetTransform().SetPosition(Vec3(25, 0.1f, 25));
  Frames(3);
  EXPECT_EQ(rabbit->m_state, State::Nono);
  EXPECT_FALSE(rabbit->agent->IsEnabled());
}

TEST_F(WildAnimalTest, SpawnerCreatesOnViewHidesAndRemovesTheDeadAndRespawnsWhenAllAreGone) {
  GameObject* g = engine.CreateObject("Spawner");
  g->GetTransform().SetPosition(Vec3(5, 0, 5));
  auto* spawner = g->AddComponent<SpawnAnimals>();
  spawner->objectToSpawn = {"Animals/Rabbit"};
  spawner->spawnRadius = 3;
  spawner->enableGroupSpawning = true;
  spawner->maxAnimals = 0;
  Frames(1);
  spawner->OnBecameVisible();  // none asked for: nothing, and again next time
  EXPECT_TRUE(spawner->_SpawnedObjects.empty());
  spawner->maxAnimals = 4;
  spawner->OnBecameVisible();
  ASSERT_EQ(spawner->_SpawnedObjects.size(), 4u);
  for (auto& o : spawner->_SpawnedObjects) {
    const Vec3 at = o->GetTransform().Position();
    EXPECT_LE(glm::length(Vec3(at.x - 5, 0, at.z - 5)), 3.0f);
    EXPECT_EQ(o->GetComponent<SceneWildAnimalAction>()->spawn.Get(), spawner);
  }

  // Out of view: the dead go, the living hide; an object without an animal stays listed.
  auto list = spawner->_SpawnedObjects;
  list[0]->GetComponent<SceneWildAnimalAction>()->getDamaged(DamageValues(Vec3(0), 1000));
  auto* gone = list[1]->GetComponent<SceneWildAnimalAction>();
  gone->DeathDestory();
  EXPECT_FALSE(list[1]);
  gone->DeathDestory();  // a second time (its memory lives till the frame's end): harmless
  GameObject* stray = engine.CreateObject("Stray");
  spawner->_SpawnedObjects.emplace_back(stray);
  spawner->OnBecameInvisible();
  EXPECT_FALSE(list[0]);
  EXPECT_EQ(spawner->_SpawnedObjects.size(), 3u);
  EXPECT_FALSE(list[2]->ActiveSelf());
  EXPECT_FALSE(stray->ActiveSelf());
  spawner->OnBecameVisible();
  EXPECT_EQ(spawner->_SpawnedObjects.size(), 3u);  // shown again, no new ones
  EXPECT_TRUE(list[3]->ActiveSelf());

  // All gone: a fresh set on the next view.
  for (auto& o : std::vector(spawner->_SpawnedObjects)) engine.Destroy(o.Get());
  Frames(1);
  spawner->OnBecameVisible();
  EXPECT_EQ(spawner->_SpawnedObjects.size(), 4u);

  // Without HideInvisible nothing is hidden or removed, and nothing more spawns.
  spawner->HideInvisible = false;
  spawner->_SpawnedObjects[0]->GetComponent<SceneWildAnimalAction>()->getDamaged(
      DamageValues(Vec3(0), 1000));
  spawner->OnBecameInvisible();
  spawner->OnBecameVisible();
  EXPECT_EQ(spawner->_SpawnedObjects.size(), 4u);
  for (auto& o : spawner->_SpawnedObjects) EXPECT_TRUE(o->ActiveSelf());
}

TEST_F(WildAnimalTest, OffScreenAnimalStopsThinkingAndADeadOneIsRemoved) {
  SceneWildAnimalAction* fox = Animal(Vec3(0));
  GameObject* part = engine.CreateObject("Body", &fox->GetTransform());
  auto* watcher = part->AddComponent<DisableWildActionScript>();
  Frames(1);
  EXPECT_EQ(watcher->itemScript.Get(), fox);
  watcher->OnBecameInvisible();
  EXPECT_FALSE(fox->IsEnabled());
  watcher->OnBecameVisible();
  EXPECT_TRUE(fox->IsEnabled());
  fox->getDamaged(DamageValues(Vec3(0), 1000));
  Handle<SceneWildAnimalAction> gone(fox);
  watcher->OnBecameInvisible();
  Frames(1);
  EXPECT_FALSE(gone);  // the animal and its parts, the watcher too
}

}  // namespace
}  // namespace pt::test
