/*
 * Checks which contact events go out, in which step, to which objects and in what order.
 * ContactLog components record each event with its step number while objects fall, are moved by a
 * small helper component, or have their contact ended by a change to the scene. The tests then
 * count the entries and compare their steps, mostly against the pattern of one enter, a stay for
 * each step in between, and one exit. Two parameterised suites run the same body over several
 * causes of an exit and several kinds of trigger pair.
 */
#include <functional>

#include "tests/engine/physics/PhysicsWorldFixture.h"

namespace pt::test {
namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, ImpactReportsBothSidesWithTheSpeedBeforeTheSolver) {
  auto* groundLog = Ground()->AddComponent<ContactLog>();
  GameObject* box = Box("Box", Vec3(0, 2.5f, 0));  // its bottom falls 2 m
  auto* boxLog = box->AddComponent<ContactLog>();
  Seconds(1.5f);
  ASSERT_EQ(boxLog->Count("CollisionEnter"), 1);
  ASSERT_EQ(groundLog->Count("CollisionEnter"), 1);
  // A fall of 2 units ends at sqrt(2 * 9.81 * 2), about 6.26. The tolerance of 10 percent allows
  // for the fall being cut into steps.
  const float impact = std::sqrt(2 * 9.81f * 2.0f);
  const Collision& onBox = boxLog->collisions[0];
  EXPECT_EQ(onBox.gameObject->Name(), "Ground");
  EXPECT_EQ(onBox.rigidbody, nullptr);
  // The relative velocity is the receiver's own minus the other side's: the box sees -6.26 and the
  // ground sees +6.26. Normals are mirrored in the same way, each pointing from the other object
  // to the receiver.
  EXPECT_NEAR(onBox.relativeVelocity.y, -impact, impact * 0.1f);
  ASSERT_GT(onBox.ContactCount(), 0);
  EXPECT_NEAR(onBox.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the box
  EXPECT_LE(onBox.GetContact(0).separation, 0.0f);
  const Collision& onGround = groundLog->collisions[0];
  // The collision carries the other side's body, so the ground gets the box's. The box got null
  // above because the ground has none.
  EXPECT_EQ(onGround.rigidbody, box->GetComponent<Rigidbody>());
  EXPECT_EQ(onGround.gameObject, box);
  EXPECT_NEAR(onGround.relativeVelocity.y, impact, impact * 0.1f);
  EXPECT_NEAR(onGround.GetContact(0).normal.y, -1.0f, 1e-3f);

  // Resting: a stay every step, no flicker of exits and enters.
  const int before = boxLog->Count("CollisionStay");
  const int stepsBefore = world.StepCount();
  Seconds(1.0f);
  // Compares differences instead of a fixed count, so it holds however many steps Seconds runs.
  EXPECT_EQ(boxLog->Count("CollisionStay") - before, world.StepCount() - stepsBefore);
  EXPECT_EQ(boxLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(boxLog->Count("CollisionExit"), 0);
  EXPECT_NEAR(glm::length(boxLog->lastStay), 0.0f, 0.05f);  // at rest now, not the impact
  // Lifting the box by its transform has to end the contact on both sides in the very next step.
  box->GetTransform().SetPosition(Vec3(0, 5, 0));
  Steps(1);
  EXPECT_EQ(boxLog->Count("CollisionExit"), 1);
  EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
}

// Moves its object by a fixed amount every physics step.
class StepMover : public Component {
 public:
  // Registers no fields; the tests write delta directly.
  static void Reflect(TypeBuilder<StepMover>&) {}
  Vec3 delta{0};
  // The move counts in the same step, so the expected step numbers below are start plus step times
  // delta.
  void FixedUpdate() override { GetTransform().SetPosition(GetTransform().Position() + delta); }
};

TEST_F(ContactTest, KinematicBodyThroughStaticTriggerCountsEnterStayExit) {
  GameObject* zone = Box("Zone", Vec3(0, 0, 0), false, Vec3(2));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* animal = Sphere("Animal", Vec3(-3, 0, 0), 0.5f, true);
  animal->GetComponent<Rigidbody>()->isKinematic = true;
  auto* animalLog = animal->AddComponent<ContactLog>();
  animal->AddComponent<StepMover>()->delta = Vec3(0.1f, 0, 0);
  // 0.1 per step from x = -3.05: the shapes overlap (|x| < 1.5) for about 30 steps from step 16;
  // exactly where the float boundary falls decides a step either way, so the test checks that
  // every step between the enter and the exit reported a stay.
  animal->GetTransform().SetPosition(Vec3(-3.05f, 0, 0));
  // After 15 moves the animal is at -1.55 and still outside; after 16 it is at -1.45 and inside.
  // It is at 1.45 after 45 moves and at 1.55 after 46, so 60 steps leave room for the exit.
  Steps(60);
  for (ContactLog* log : {zoneLog, animalLog}) {
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    EXPECT_EQ(log->Count("Collision"), 0);
    ASSERT_FALSE(log->entries.empty());
    const auto& enter = log->entries.front();
    const auto& exit = log->entries.back();
    // rfind with position 0 tests whether the text starts with the given prefix.
    EXPECT_EQ(enter.what.rfind("TriggerEnter", 0), 0u);
    EXPECT_EQ(exit.what.rfind("TriggerExit", 0), 0u);
    EXPECT_NEAR(enter.step, 16, 1);
    EXPECT_NEAR(exit.step - enter.step, 31, 1);
    // The steps of the enter and the exit carry no stay, hence the minus one.
    EXPECT_EQ(log->Count("TriggerStay"), exit.step - enter.step - 1);
  }
  EXPECT_EQ(zoneLog->entries.front().what, "TriggerEnter:Animal");
  EXPECT_EQ(animalLog->entries.front().what, "TriggerEnter:Zone");
}

// The two colliders overlap, but neither belongs to a rigidbody, and such a pair must produce no
// events.
TEST_F(ContactTest, TriggersWithoutAnyBodyReportNothing) {
  GameObject* zone = Box("Zone", Vec3(0, 0, 0), false, Vec3(2));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Box("Wall", Vec3(0.5f, 0, 0), false);
  Steps(5);
  EXPECT_TRUE(zoneLog->entries.empty());
}

TEST_F(ContactTest, EventsGoOutInColliderCreationOrder) {
  GameObject* ball = Sphere("Ball", Vec3(0, 0, 0), 0.5f, true);
  ball->GetComponent<Rigidbody>()->isKinematic = true;
  auto* log = ball->AddComponent<ContactLog>();
  // The names are out of alphabetical order and the zones share one position, so sorting by name
  // or by distance could not be relied on to give the expected order.
  for (const char* name : {"Zulu", "Alpha", "Mike"}) {
    GameObject* zone = Box(name, Vec3(0, 0, 0), false);
    zone->GetComponent<BoxCollider>()->isTrigger = true;
  }
  Steps(1);
  EXPECT_EQ(log->Lines(), (std::vector<std::string>{"TriggerEnter:Zulu", "TriggerEnter:Alpha",
                                                    "TriggerEnter:Mike"}));
}

// One way to end a contact. The far object is the new parent in the reparenting case, and the
// other cases leave it unused.
struct ExitCause {
  const char* name;
  std::function<void(Engine&, GameObject* zone, GameObject* far)> apply;
};

class DeferredExitTest : public PhysicsFixture, public ::testing::WithParamInterface<ExitCause> {};

TEST_P(DeferredExitTest, ExitArrivesInTheNextStepNotInTheCall) {
  GameObject* far = engine.CreateObject("Far");
  far->GetTransform().SetPosition(Vec3(100, 0, 0));
  GameObject* zone = Box("Zone", Vec3(0, 0, 0), false, Vec3(2));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  GameObject* dog = Sphere("Dog", Vec3(0, 0, 0), 0.5f, true);
  // Without gravity the dog stays at the centre of the zone, so only the applied cause can end the
  // contact.
  dog->GetComponent<Rigidbody>()->useGravity = false;
  auto* dogLog = dog->AddComponent<ContactLog>();
  Steps(3);
  ASSERT_EQ(dogLog->Count("TriggerEnter"), 1);
  GetParam().apply(engine, zone, far);
  EXPECT_EQ(dogLog->Count("TriggerExit"), 0);  // not inside the causing call
  // Taken after the cause and before the next step, so the exit must carry exactly this number
  // plus one. It must still name the zone, even if that was disabled or destroyed.
  const int step = world.StepCount();
  Steps(1);
  ASSERT_EQ(dogLog->Count("TriggerExit"), 1);
  EXPECT_EQ(dogLog->entries.back().what, "TriggerExit:Zone");
  EXPECT_EQ(dogLog->entries.back().step, step + 1);
  // Further steps show that the exit is not repeated and that no new enter follows.
  Steps(3);
  EXPECT_EQ(dogLog->Count("TriggerExit"), 1);
  EXPECT_EQ(dogLog->Count("TriggerEnter"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, DeferredExitTest,
    ::testing::Values(ExitCause{"DisableCollider",
                                [](Engine&, GameObject* zone, GameObject*) {
                                  zone->GetComponent<BoxCollider>()->SetEnabled(false);
                                }},
                      ExitCause{"DeactivateObject", [](Engine&, GameObject* zone,
                                                       GameObject*) { zone->SetActive(false); }},
                      ExitCause{"DestroyObject",
                                [](Engine& e, GameObject* zone, GameObject*) { e.Destroy(zone); }},
                      ExitCause{"Reparent",
                                [](Engine&, GameObject* zone, GameObject* far) {
                                  // Passing false keeps the local position of (0, 0, 0), which
                                  // under the far object means x = 100, well away from the dog.
                                  zone->GetTransform().SetParent(&far->GetTransform(), false);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Trigger pairs that Bullet's own filters would drop: no dynamic body on either side.
struct TriggerPair {
  const char* name;
  bool moverTrigger;  // the moving kinematic body's collider is a trigger
  bool otherBody;     // the resting side is a kinematic body (else a static collider)
  bool otherTrigger;
  bool onChild;  // the mover's collider sits on a child of its body's object
};

class KinematicTriggerTest : public PhysicsFixture,
                             public ::testing::WithParamInterface<TriggerPair> {};

TEST_P(KinematicTriggerTest, PairWithoutDynamicBodyStillReportsEnterStayExit) {
  const TriggerPair& p = GetParam();
  GameObject* rest = Box("Rest", Vec3(0, 0, 0), p.otherBody, Vec3(2));
  rest->GetComponent<BoxCollider>()->isTrigger = p.otherTrigger;
  if (p.otherBody) rest->GetComponent<Rigidbody>()->isKinematic = true;
  auto* restLog = rest->AddComponent<ContactLog>();
  GameObject* mover = engine.CreateObject("Mover");
  mover->GetTransform().SetPosition(Vec3(-4.1f, 0, 0));
  mover->AddComponent<Rigidbody>()->isKinematic = true;
  // The log sits on the body's object, so in the child case it must hear of contacts made by a
  // collider it does not share an object with.
  auto* moverLog = mover->AddComponent<ContactLog>();
  GameObject* shapeHolder = mover;
  if (p.onChild) shapeHolder = engine.CreateObject("Piece", &mover->GetTransform());
  shapeHolder->AddComponent<BoxCollider>()->isTrigger = p.moverTrigger;
  // The half widths add up to 1 + 0.5 = 1.5. From -4.1 in moves of 0.25, the box is at -1.6 after
  // 10 steps and -1.35 after 11, then at 1.4 after 22 and 1.65 after 23. That gives 11 stays, and
  // the limit of 9 below leaves some slack.
  mover->AddComponent<StepMover>()->delta = Vec3(0.25f, 0, 0);
  Steps(40);  // overlapping while |x| < 1.5: after steps 11 to 22
  for (ContactLog* log : {restLog, moverLog}) {
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    EXPECT_EQ(log->Count("Collision"), 0);
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->Count("TriggerStay"), log->entries.back().step - log->entries.front().step - 1);
    EXPECT_GE(log->Count("TriggerStay"), 9);
  }
  // The event names the object that holds the collider, not the one that holds the body.
  EXPECT_EQ(restLog->entries.front().what,
            std::string("TriggerEnter:") + (p.onChild ? "Piece" : "Mover"));
}

// Each row has a trigger on at least one side and differs in what the resting side is and where
// the mover's collider sits.
INSTANTIATE_TEST_SUITE_P(
    Pairs, KinematicTriggerTest,
    ::testing::Values(TriggerPair{"KinematicTriggerThroughStaticWall", true, false, false, false},
                      TriggerPair{"KinematicThroughKinematicTrigger", false, true, true, false},
                      TriggerPair{"ChildTriggerOverKinematicTrigger", true, true, true, true},
                      TriggerPair{"KinematicTriggerThroughKinematicSolid", true, true, false,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

class DestroyInUpdate : public Component {
 public:
  static void Reflect(TypeBuilder<DestroyInUpdate>&) {}
  GameObject* target = nullptr;
  // The target is cleared after the first call, because the pointer must not be used once the
  // object's memory is gone.
  void Update() override {
    if (target) GetEngine().Destroy(target);
    target = nullptr;
  }
};

// In contrast to the deferred exits above, this one cannot wait for the next step, since the zone
// would no longer exist to be named. It has to be sent within the same frame.
TEST_F(ContactTest, DestroyedInUpdateReportsTheExitBeforeItsMemoryGoes) {
  GameObject* zone = Box("Zone", Vec3(0, 0, 0), false, Vec3(2));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  GameObject* dog = Sphere("Dog", Vec3(0, 0, 0), 0.5f, true);
  dog->GetComponent<Rigidbody>()->useGravity = false;
  auto* dogLog = dog->AddComponent<ContactLog>();
  Steps(3);
  dog->AddComponent<DestroyInUpdate>()->target = zone;
  engine.Frame();  // the zone's memory goes at this frame's end, before another step
  EXPECT_EQ(dogLog->Count("TriggerExit"), 1);
  EXPECT_EQ(dogLog->entries.back().what, "TriggerExit:Zone");
  // A second frame checks that the exit sent early is not sent again by the regular step.
  engine.Frame();
  EXPECT_EQ(dogLog->Count("TriggerExit"), 1);
  EXPECT_EQ(dogLog->Count("TriggerEnter"), 1);
}

TEST_F(ContactTest, SwitchingToKinematicInsideATriggerKeepsTheContact) {
  GameObject* water = Box("Water", Vec3(0, 0, 0), false, Vec3(10, 2, 10));
  water->GetComponent<BoxCollider>()->isTrigger = true;
  // The dog starts dynamic; the toy starts kinematic (Bullet files such bodies apart).
  std::vector<std::pair<Rigidbody*, ContactLog*>> riders;
  for (bool startsKinematic : {false, true}) {
    // The two spheres sit 3 units apart, so they do not touch each other, and both lie well inside
    // the 10 unit wide water.
    GameObject* o =
        Sphere(startsKinematic ? "Toy" : "Dog", Vec3(startsKinematic ? 3 : 0, 0, 0), 0.5f, true);
    auto* body = o->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->isKinematic = startsKinematic;
    riders.emplace_back(body, o->AddComponent<ContactLog>());
  }
  Steps(3);
  // Each rider changes to the other kind and later back, so both directions of the switch are
  // covered from both starting states.
  for (auto& [body, log] : riders) body->isKinematic = !body->isKinematic;
  Steps(3);
  for (auto& [body, log] : riders) body->isKinematic = !body->isKinematic;
  Steps(3);
  for (auto& [body, log] : riders) {
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->Count("TriggerExit"), 0);
    // One stay for each step after the enter, the steps right after the switches included. A gap
    // would mean that the contact was dropped and found again.
    EXPECT_EQ(log->Count("TriggerStay"), world.StepCount() - log->entries.front().step);
  }
}

TEST_F(ContactTest, BecomingATriggerEndsTheCollisionAndStartsATriggerContact) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  // The box starts exactly at its resting height, so the collision begins without a fall.
  GameObject* box = Box("Box", Vec3(0, 0.5f, 0));
  Seconds(0.5f);
  ASSERT_EQ(groundLog->Count("CollisionEnter"), 1);
  ground->GetComponent<BoxCollider>()->SetTrigger(true);
  Steps(1);
  EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
  EXPECT_EQ(groundLog->Count("TriggerEnter"), 1);
  // The new trigger contact is the last entry, so the exit of the old collision goes out before it
  // within the same step.
  EXPECT_EQ(groundLog->entries.back().what, "TriggerEnter:Box");
  Seconds(0.5f);
  EXPECT_LT(box->GetTransform().Position().y, 0.0f);  // nothing holds it now
}

TEST_F(ContactTest, ComponentsOnTheBodyObjectHearOfChildColliders) {
  Ground();
  GameObject* car = Box("Car", Vec3(0, 1.5f, 0), true, Vec3(0.1f));
  // With the car's own collider off, the ground can be touched only through the bumper.
  car->GetComponent<BoxCollider>()->SetEnabled(false);
  GameObject* bumper = engine.CreateObject("Bumper", &car->GetTransform());
  bumper->GetTransform().SetLocalPosition(Vec3(0, -0.5f, 0));
  // The bumper hangs 0.5 below the car and is 0.5 high, so its underside is 0.75 below the car's
  // centre. That is the resting height expected below.
  bumper->AddComponent<BoxCollider>()->size = Vec3(2, 0.5f, 1);
  auto* carLog = car->AddComponent<ContactLog>();
  auto* bumperLog = bumper->AddComponent<ContactLog>();
  Seconds(1.5f);
  // The car hears of the child's contact once, and the bumper gets its own event as well.
  EXPECT_EQ(carLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(bumperLog->Count("CollisionEnter"), 1);
  EXPECT_NEAR(car->GetTransform().Position().y, 0.75f, 0.05f);
  EXPECT_EQ(bumper->GetComponent<BoxCollider>()->AttachedRigidbody(),
            car->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace pt::test
