#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/SledControl.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

// An item that counts how often the dog opens it.
class CountingItem : public SceneItemAction {
 public:
  static void Reflect(TypeBuilder<CountingItem>&) {}
  int opened = 0;
  void OpenBox() override { ++opened; }
};

// A source with a second of sound, to tell whether something started it.
AudioSource* Sound(GameObject& on) {
  auto* source = on.AddComponent<AudioSource>();
  source->clip = AudioClip::Create("thud", std::vector<float>(AudioClip::kSampleRate, 0.1f));
  return source;
}

float Yaw(const GameObject& dog) {
  return dog.GetTransform().EulerAngles().y;
}
Vec3 Flat(Vec3 v) {
  return Vec3(v.x, 0, v.z);
}

using PlayerMoveControllerTest = DogWorld;

TEST_F(PlayerMoveControllerTest, FullSidewaysStickTurnsTwoDegreesAFrameWithoutMoving) {
  Ground();
  GameObject* dog = Dog();
  Frames(10);  // settle on the ground
  const Vec3 start = dog->GetTransform().Position();
  Stick(Vec2(1, 0));
  Frames(15);
  EXPECT_NEAR(Yaw(*dog), 30.0f, 0.01f);
  EXPECT_NEAR(glm::length(Flat(move->MoveVec)), 0.0f, 1e-5f);
  EXPECT_LT(glm::length(Flat(dog->GetTransform().Position() - start)), 0.01f);
  EXPECT_TRUE(Anim().GetBool("Move"));
  EXPECT_FLOAT_EQ(Anim().GetFloat("MoveSpeed"), 0.0f);
  EXPECT_FALSE(Anim().GetBool("Stand"));
  // Left turns the other way.
  Stick(Vec2(-0.5f, 0));
  Frames(10);
  EXPECT_NEAR(Yaw(*dog), 20.0f, 0.01f);
}

TEST_F(PlayerMoveControllerTest, StickMovesTheDogOnlyAlongItsFacingAtVelocityCurrent) {
  Ground();
  GameObject* dog = Dog();
  dog->GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // facing +x
  Frames(10);
  Stick(Vec2(0, 0.5f));
  Frames(30);
  EXPECT_NEAR(move->MoveVec.x, 0.5f * move->velocityCurrent, 1e-4f);
  EXPECT_NEAR(move->MoveVec.z, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(move->velocityCurrent, 10.0f);
  EXPECT_NEAR(dog->GetTransform().Position().x, 5.0f, 0.5f);  // a second at 5 units a second
  EXPECT_FLOAT_EQ(Anim().GetFloat("MoveSpeed"), 0.5f);
  EXPECT_FLOAT_EQ(Anim().GetFloat("Vertical"), 0.5f);
  // Pulled back it walks backwards; let go it stops and stands.
  Stick(Vec2(0, -1));
  Frames(3);
  EXPECT_NEAR(move->MoveVec.x, -10.0f, 1e-4f);
  Stick(Vec2(0));
  Frames(3);
  EXPECT_NEAR(glm::length(Flat(move->MoveVec)), 0.0f, 1e-5f);
  EXPECT_FALSE(Anim().GetBool("Move"));
  EXPECT_TRUE(Anim().GetBool("Stand"));
}

TEST_F(PlayerMoveControllerTest, VelocityCurrentEasesBackToVelocity) {
  Ground();
  Dog();
  move->velocityCurrent = 20.0f;
  Frames(1);
  EXPECT_NEAR(move->velocityCurrent, 20.0f - 10.0f / 30.0f, 1e-4f);
  Frames(29);  // ten units a second: a second brings it to 10
  EXPECT_NEAR(move->velocityCurrent, 10.0f, 1e-3f);
  Frames(5);
  EXPECT_FLOAT_EQ(move->velocityCurrent, 10.0f);
}

TEST_F(PlayerMoveControllerTest, JumpsOnlyFromTheGroundAndLowersTheColliderAfterJumpTime) {
  Ground();
  GameObject* dog = Dog();
  Frames(10);
  ASSERT_TRUE(move->isGround);
  auto* body = dog->GetComponent<Rigidbody>();
  const Vec3 centre = move->playerCollider->center;
  const float vy = body->Velocity().y;
  Release(1);
  EXPECT_NEAR(body->Velocity().y - vy, 4.0f, 0.01f);
  EXPECT_TRUE(move->Jumping);
  EXPECT_NEAR(move->playerCollider->center.y, centre.y + 0.54f, 1e-5f);
  EXPECT_FALSE(Anim().GetBool("Stand"));
  Frames(8);
  ASSERT_FALSE(move->isGround);  // up in the air now
  const float airborne = body->Velocity().y;
  Release(1);
  EXPECT_LT(body->Velocity().y, airborne);  // no second push, only gravity
  Frames(10);                               // past JumpTime (0.54 s)
  EXPECT_FALSE(move->Jumping);
  EXPECT_EQ(move->playerCollider->center, centre);
  EXPECT_GT(dog->GetTransform().Position().y, 0.0f);
}

TEST_F(PlayerMoveControllerTest, WaterAndBoatTriggersSwitchSwimming) {
  Ground();
  Block("Pond", Vec3(0, 0.5f, 4), Vec3(6, 2, 4), "Water", true);
  Block("Boat", Vec3(0, 0.5f, 12), Vec3(4, 2, 4), "Boat", true);
  GameObject* dog = Dog();
  Frames(5);
  Stick(Vec2(0, 1));
  Frames(10);  // into the pond
  EXPECT_TRUE(move->isSwim);
  EXPECT_TRUE(Anim().GetBool("Swim"));
  Frames(12);  // out of it on the far side
  EXPECT_FALSE(move->isSwim);
  EXPECT_FALSE(Anim().GetBool("Swim"));
  Frames(26);  // into the boat and out again: still swimming
  EXPECT_GT(dog->GetTransform().Position().z, 15.0f);
  EXPECT_TRUE(move->isSwim);
  move->isSwim = false;
  move->StopDrive();
  EXPECT_TRUE(Anim().GetBool("Swim"));
  EXPECT_FALSE(Anim().GetBool("Drive"));
}

TEST_F(PlayerMoveControllerTest, MovingContactsOpenItemsAndSkipLayersWithoutThem) {
  Ground();
  GameObject* hydrant = Block("Hydrant", Vec3(0, 0.5f, 3), Vec3(1, 1, 1), "Firehydrant");
  auto* item = hydrant->AddComponent<CountingItem>();
  Block("Lamp", Vec3(3, 0.5f, 0), Vec3(1, 1, 1), "Lamp");  // no item on it: scenery
  GameObject* glass = Block("Glass", Vec3(-3, 0.5f, 0), Vec3(1, 1, 1), "FracturedObject");
  GameObject* dog = Dog();
  Frames(5);
  Stick(Vec2(0, 1));
  Frames(15);                  // pushes into the hydrant
  EXPECT_GE(item->opened, 3);  // on the first contact and on the steps it keeps pushing
  // Standing still against it opens nothing more.
  Stick(Vec2(0));
  Frames(3);
  const int still = item->opened;
  Frames(10);
  EXPECT_EQ(item->opened, still);
  // Pushing the lamp without an item is fine; the fractured object loses its collider.
  dog->GetTransform().SetPosition(Vec3(0, 0, 0));
  dog->GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  Stick(Vec2(0, 1));
  Frames(15);
  dog->GetTransform().SetPosition(Vec3(0, 0, 0));
  dog->GetTransform().SetEulerAngles(Vec3(0, -90, 0));
  Frames(15);
  EXPECT_FALSE(glass->GetComponent<BoxCollider>()->IsEnabled());
}

TEST_F(PlayerMoveControllerTest, ObstaclesAndMovablePropsSoundWhenTheDogRunsIntoThem) {
  Ground();
  GameObject* bin = Block("Bin", Vec3(0, 0.5f, 3), Vec3(1, 1, 1), "Obstacle");
  AudioSource* binSound = Sound(*bin);
  GameObject* ball = Block("Ball", Vec3(3, 0.5f, 0), Vec3(1, 1, 1));
  ball->SetTag("MoveProps");
  GameObject* dog = Dog();
  move->BallAudio = Sound(*dog);
  Frames(5);
  EXPECT_FALSE(binSound->IsPlaying());
  Stick(Vec2(0, 1));
  Frames(12);
  EXPECT_TRUE(binSound->IsPlaying());
  // Pushing on against the bin lets the sound play on instead of restarting it every step.
  const float started = binSound->Time();
  Frames(6);
  EXPECT_TRUE(binSound->IsPlaying());
  EXPECT_NEAR(binSound->Time(), started + 6.0f / 30.0f, 0.01f);
  EXPECT_FALSE(move->BallAudio->IsPlaying());  // the bin is no movable prop
  dog->GetTransform().SetPosition(Vec3(0, 0, 0));
  dog->GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  Frames(12);
  EXPECT_TRUE(move->BallAudio->IsPlaying());
}

TEST_F(PlayerMoveControllerTest, DrivesOnlyAtADriveCarAndDeathIgnoresInput) {
  Ground();
  GameObject* dog = Dog();
  GameObject* car = Block("Car", Vec3(20, 0.5f, 0), Vec3(2, 1, 3));
  auto* item = car->AddComponent<CountingItem>();
  Frames(5);
  Release(4);  // no item at hand
  EXPECT_FALSE(move->IsDriving);
  move->itemAction = item;
  Release(4);  // an item that is not a car
  EXPECT_FALSE(move->IsDriving);
  item->itemType = SceneItemType::DriveCar;
  Anim().SetBool("Swim", true);  // a dog in the water gets into a boat or car
  Release(4);
  EXPECT_TRUE(move->IsDriving);
  EXPECT_FALSE(Anim().GetBool("Swim"));
  EXPECT_TRUE(dog->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_TRUE(Anim().GetBool("Drive"));
  EXPECT_EQ(item->opened, 1);
  Release(4);  // already driving
  EXPECT_EQ(item->opened, 1);
  move->StopDrive();
  EXPECT_FALSE(dog->GetComponent<Rigidbody>()->isKinematic);

  move->Death();
  EXPECT_TRUE(Anim().GetBool("Death"));
  Stick(Vec2(1, 1));
  const float yaw = Yaw(*dog);
  Frames(10);
  EXPECT_FLOAT_EQ(Yaw(*dog), yaw);
  move->Revive();
  EXPECT_FALSE(Anim().GetBool("Death"));
  Frames(1);
  EXPECT_NE(Yaw(*dog), yaw);
}

TEST_F(PlayerMoveControllerTest, HideAndShowTheDogAndTheOnScreenControls) {
  Ground();
  GameObject* dog = Dog();
  auto& input = Device();
  Frames(2);
  move->Hide(false);
  EXPECT_TRUE(input.TouchControls());
  EXPECT_FALSE(move->IsEnabled());
  for (auto& r : move->MeshRenders) EXPECT_FALSE(r->IsEnabled());
  ASSERT_FALSE(move->SkinRenders.empty());
  move->Show();
  auto* listener = dog->GetComponent<AudioListener>();
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(listener->IsEnabled());
  Stick(Vec2(0, 1));
  Frames(3);
  ASSERT_GT(Anim().GetFloat("MoveSpeed"), 0.5f);
  move->Hide(true);
  EXPECT_FALSE(input.TouchControls());
  EXPECT_FALSE(Anim().GetBool("Move"));
  EXPECT_EQ(Anim().GetFloat("MoveSpeed"), 0.0f);
  // Hidden (in a car, say), the dog's ears are not the listener any more.
  EXPECT_FALSE(listener->IsEnabled());
  // Hidden, the stick does nothing.
  Stick(Vec2(1, 1));
  const float yaw = Yaw(*dog);
  Frames(5);
  EXPECT_FLOAT_EQ(Yaw(*dog), yaw);
  move->Show();
  EXPECT_TRUE(input.TouchControls());
  EXPECT_TRUE(move->IsEnabled());
  EXPECT_TRUE(listener->IsEnabled());
  for (auto& r : move->SkinRenders) EXPECT_TRUE(r->IsEnabled());
}

TEST_F(PlayerMoveControllerTest, SceneBoundJumpActsOncePerDog) {
  Ground();
  GameObject* dog = Dog();
  Frames(3);
  move->Jump(7.0f);
  EXPECT_TRUE(move->JumpUp);
  EXPECT_FLOAT_EQ(move->moveDirection.y, 7.0f);
  EXPECT_FLOAT_EQ(move->BeforePosY, dog->GetTransform().Position().y);
  move->moveDirection.y = 0;
  move->Jump();
  EXPECT_FLOAT_EQ(move->moveDirection.y, 0.0f);
  const float vy = dog->GetComponent<Rigidbody>()->Velocity().y;
  move->PlayerSpring();
  EXPECT_NEAR(dog->GetComponent<Rigidbody>()->Velocity().y - vy, 8.0f, 1e-4f);
}

TEST_F(PlayerMoveControllerTest, MountTogglesTheSled) {
  Ground();
  GameObject* dog = Dog();
  Frames(2);
  move->Mount();  // no sled at hand: nothing happens
  EXPECT_FALSE(move->SledReins->ActiveSelf());

  auto* sled = engine.CreateObject("Sled")->AddComponent<SledControl>();
  move->sledControl = sled;
  move->Mount();
  EXPECT_TRUE(sled->isEquip);
  EXPECT_TRUE(move->SledReins->ActiveSelf());
  EXPECT_TRUE(dog->GetComponent<AnimalAnimator>()->isMount);
  Transform* effect = dog->GetTransform().Find("MountEffect");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->LocalPosition(), Vec3(0));
  Frames(61);  // the spent burst goes after two seconds
  EXPECT_EQ(dog->GetTransform().Find("MountEffect"), nullptr);
  move->Mount();
  EXPECT_FALSE(move->SledReins->ActiveSelf());
  EXPECT_FALSE(dog->GetComponent<AnimalAnimator>()->isMount);

  engine.Destroy(&sled->GetGameObject());
  Frames(1);
  move->Mount();  // a sled that is gone reads as none
  EXPECT_FALSE(move->SledReins->ActiveSelf());
}

}  // namespace
}  // namespace pt::test
