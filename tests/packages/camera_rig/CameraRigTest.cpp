/*
 * Checks how virtual cameras place the real one: each computes a pose from its follow, aim and
 * collider components, and the brain on the main camera shows the one with the highest priority,
 * blending when that changes. Tests set up virtual cameras and targets, run frames and compare the
 * main camera's transform. A frame must run before a change shows. The very first camera is cut to
 * and not blended, so most tests run one frame first to have a settled start.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "packages/camera_rig/CameraCollider.h"
#include "tests/packages/camera_rig/RigFixtures.h"
#include "tests/support/TestSupport.h"

namespace pt::test {

// The fakes live in a header that two test files include, so they are registered here; in the
// header the registration would be repeated in each of them.
PT_REGISTER_COMPONENT(FakeAnimator);
PT_REGISTER_COMPONENT(FakeLens);

namespace {

class CameraRigTest : public ::testing::Test {
 protected:
  Engine engine{HeadlessConfig()};
  GameObject* cameraObject = engine.CreateObject("Main Camera");
  CameraBrain* brain = cameraObject->AddComponent<CameraBrain>();
  Transform& Camera() { return cameraObject->GetTransform(); }

  VirtualCamera* MakeCamera(const std::string& name, const Vec3& at, int priority = 10) {
    GameObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* v = o->AddComponent<VirtualCamera>();
    v->m_Priority = priority;
    return v;
  }
  Transform& MakeTarget(const Vec3& at, const Vec3& euler = Vec3(0)) {
    GameObject* o = engine.CreateObject("Target");
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetEulerAngles(euler);
    return o->GetTransform();
  }
  // With the default damping of 0 the camera reaches its offset within one frame, so tests can
  // compare exact positions.
  CameraFollow* AddFollow(VirtualCamera* v, const Vec3& offset, float damping = 0) {
    auto* f = v->GetGameObject().AddComponent<CameraFollow>();
    f->m_FollowOffset = offset;
    f->m_XDamping = f->m_YDamping = f->m_ZDamping = damping;
    return f;
  }
};

TEST_F(CameraRigTest, FollowOffsetIsInTheTargetsSpace) {
  // Facing +x and nose down by 30 degrees.
  Transform& target = MakeTarget({5, 0, 5}, {30, 90, 0});
  struct Case {
    FollowBinding binding;
    Vec3 expected;
  };
  // At 30 degrees nose down the target's forward is (c, -s, 0) and its up is (s, c, 0). Two up and
  // four back give (2s - 4c, 2c + 4s, 0), about (-2.46, 3.73, 0).
  const float s = std::sin(30 * math::kDeg2Rad), c = std::cos(30 * math::kDeg2Rad);
  const Case cases[] = {
      // Heading only: "behind" is -x, "above" stays world up.
      {FollowBinding::LockToTargetWithWorldUp, {1, 2, 5}},
      // Full rotation: behind and above tilt with the nose.
      {FollowBinding::LockToTarget, Vec3(5, 0, 5) + Vec3(-4 * c + 2 * s, 2 * c + 4 * s, 0)},
      {FollowBinding::WorldSpace, {5, 2, 1}},
  };
  auto* v = MakeCamera("Follow", {0, 0, 0});
  v->m_Follow = &target;
  CameraFollow* follow = AddFollow(v, {0, 2, -4});
  for (const Case& k : cases) {
    follow->m_BindingMode = k.binding;
    // Each binding starts afresh, so no case depends on the pose left by the one before.
    v->ResetDamping();
    engine.Frame();
    SCOPED_TRACE(static_cast<int>(k.binding));
    ExpectNear(Camera().Position(), k.expected);
    // The virtual camera's own object is moved as well, not only the main camera.
    ExpectNear(v->GetTransform().Position(), k.expected);
  }
}

TEST_F(CameraRigTest, DampedFollowClosesMostOfAGapInItsDampingTime) {
  Transform& target = MakeTarget({0, 0, 0});
  auto* v = MakeCamera("Follow", {50, 50, 50});
  v->m_Follow = &target;
  AddFollow(v, {0, 2, -4}, /*damping=*/1.0f);
  engine.Frame();
  ExpectNear(Camera().Position(), {0, 2, -4});  // the first frame goes straight there

  target.SetPosition({10, 0, 0});
  engine.Frame();
  float x = Camera().Position().x;
  // Closing an equal share of the gap each frame, with 1% left after 30 frames, takes about 14% in
  // the first, or 1.4 of the 10 m. Both bounds hold for that, while a jump or a standstill fails.
  EXPECT_GT(x, 0.5f);
  EXPECT_LT(x, 2.0f);
  // Starts at 1 because the frame above was the first of the 30. One percent of 10 m is 0.1, just
  // inside the tolerance.
  for (int i = 1; i < 30; ++i) engine.Frame();
  EXPECT_NEAR(Camera().Position().x, 10.0f, 0.11f);  // 99% of the way after one second
  EXPECT_LT(Camera().Position().x, 10.0f);
}

TEST_F(CameraRigTest, WallsPushTheCameraInAndItEasesBackOutOnceClear) {
  // The dog with its own collider, the camera 6 m behind it, a wall 3 m behind.
  Transform& dog = MakeTarget({0, 0, 0});
  // The dog's own collider lies between it and the camera and must not count as an obstacle. If it
  // did, the camera would be pulled in close to the dog and break the -2.0 bound below.
  dog.GetGameObject().AddComponent<SphereCollider>()->radius = 0.5f;
  auto* v = MakeCamera("Follow", {0, 0, 0});
  v->m_Follow = &dog;
  v->m_LookAt = &dog;
  AddFollow(v, {0, 0, -6});
  v->GetGameObject().AddComponent<CameraAim>()->m_HorizontalDamping = 0;
  auto* collider = v->GetGameObject().AddComponent<CameraCollider>();
  collider->m_Damping = 0.5f;
  GameObject* wall = engine.CreateObject("Wall");
  wall->GetTransform().SetPosition({0, 0, -3});
  // A unit box scaled to 0.2 in z and centred at -3 has its near face at -2.9, the limit used
  // below.
  wall->GetTransform().SetLocalScale({10, 10, 0.2f});
  wall->AddComponent<BoxCollider>();

  engine.Frame();
  EXPECT_TRUE(collider->IsObstructed());
  float z = Camera().Position().z;
  EXPECT_GT(z, -2.9f) << "in front of the wall, never inside it";
  EXPECT_LT(z, -2.0f);
  ExpectNear(Camera().Forward(), {0, 0, 1});  // still looking at the dog

  // A trigger never pushes the camera.
  wall->GetComponent<BoxCollider>()->SetTrigger(true);
  engine.Frame();
  EXPECT_FALSE(collider->IsObstructed());
  float eased = Camera().Position().z;
  EXPECT_LT(eased, z) << "moving back out";
  EXPECT_GT(eased, -5.5f) << "gently, not at once";
  // One second is twice the collider's damping time, enough to be back at the full 6 m.
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_NEAR(Camera().Position().z, -6.0f, 0.05f);
}

TEST_F(CameraRigTest, AimLooksAtTheTrackedPointOfTheTarget) {
  Transform& target = MakeTarget({0, 0, 0}, {0, 180, 0});
  auto* v = MakeCamera("Aim", {0, 0, -10});
  v->m_LookAt = &target;
  auto* aim = v->GetGameObject().AddComponent<CameraAim>();
  aim->m_HorizontalDamping = aim->m_VerticalDamping = 0;
  // The target is turned by 180 degrees, so the offset lands at (-2, 1, 0) in the world. Seen from
  // (0, 0, -10) that is the direction (-2, 1, 10).
  aim->m_TrackedObjectOffset = {2, 1, 0};  // in the target's space: its right is world -x
  engine.Frame();
  ExpectNear(Camera().Position(), {0, 0, -10});
  ExpectNear(Camera().Forward(), glm::normalize(Vec3(-2, 1, 10)));
  // For a unit forward without roll, the height of the up vector is the cosine of the pitch, which
  // is the root of 1 - y squared.
  EXPECT_NEAR(Camera().Up().y, std::sqrt(1 - std::pow(Camera().Forward().y, 2.0f)), 1e-4f)
      << "no roll";

  // Damped, it turns part of the way in one frame and gets there in time.
  aim->m_HorizontalDamping = aim->m_VerticalDamping = 0.5f;
  target.SetPosition({10, 0, -10});
  engine.Frame();
  // The view starts about 101 degrees away from +x, so an angle under 85 shows that it has turned
  // in this single frame.
  float angle = math::Angle(Camera().Forward(), Vec3(1, 0, 0));
  EXPECT_GT(angle, 5.0f);
  EXPECT_LT(angle, 85.0f);
  for (int i = 0; i < 30; ++i) engine.Frame();
  // The tracked point is now (8, 1, -10), level in z with the camera, which gives (8, 1, 0). The
  // wider tolerance leaves room for what the damping has not closed yet.
  ExpectNear(Camera().Forward(), glm::normalize(Vec3(8, 1, 0)), 2e-3f);
}

TEST_F(CameraRigTest, HigherPriorityTakesOverWithABlend) {
  brain->m_DefaultBlend = 1.0f;
  auto* a = MakeCamera("A", {0, 0, 0}, 10);
  auto* b = MakeCamera("B", {10, 0, 0}, 5);
  engine.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  ExpectNear(Camera().Position(), {0, 0, 0});  // the first camera is a cut

  b->SetPriority(20);
  engine.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_GT(Camera().Position().x, 0.0f);
  // A linear blend would already stand at 10/30, about 0.33, after one frame, so the 0.2 bound
  // tells the two apart.
  EXPECT_LT(Camera().Position().x, 0.2f) << "eased in";
  // Together with the frame above this makes 15 frames, half of the one-second blend.
  for (int i = 1; i < 15; ++i) engine.Frame();
  EXPECT_NEAR(Camera().Position().x, 5.0f, 1e-3f);  // half way in time is half way
  for (int i = 0; i < 15; ++i) engine.Frame();
  ExpectNear(Camera().Position(), {10, 0, 0});
  EXPECT_FALSE(brain->IsBlending());

  // Disabling the shown camera hands back to the next one, blending again.
  b->SetEnabled(false);
  engine.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_GT(Camera().Position().x, 9.0f);
  for (int i = 0; i < 30; ++i) engine.Frame();
  ExpectNear(Camera().Position(), {0, 0, 0});

  // On equal priorities the newest live camera wins; a zero blend cuts.
  brain->m_DefaultBlend = 0;
  b->SetPriority(10);
  // B now ties with A at 10 and comes back last, which makes it the newest live camera.
  b->SetEnabled(true);
  engine.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  ExpectNear(Camera().Position(), {10, 0, 0});
}

TEST_F(CameraRigTest, SwitchingInTheMiddleOfABlendStartsFromWhatIsShown) {
  brain->m_DefaultBlend = 1.0f;
  MakeCamera("A", {0, 0, 0}, 10);
  auto* b = MakeCamera("B", {10, 0, 0}, 5);
  auto* c = MakeCamera("C", {0, 10, 0}, 1);
  engine.Frame();
  b->SetPriority(20);
  for (int i = 0; i < 15; ++i) engine.Frame();
  Vec3 halfWay = Camera().Position();
  c->SetPriority(30);
  engine.Frame();
  // The camera was near (5, 0, 0). A blend that started from B's own place would jump by 5 m here.
  EXPECT_LT(glm::distance(Camera().Position(), halfWay), 0.1f) << "no jump";
  for (int i = 0; i < 30; ++i) engine.Frame();
  ExpectNear(Camera().Position(), {0, 10, 0});
}

TEST_F(CameraRigTest, DestroyedCameraIsDroppedAndTheLensFollowsTheShownCamera) {
  auto* lens = cameraObject->AddComponent<FakeLens>();
  // With a zero blend the field of view is taken over in a single frame and can be compared
  // exactly. Neither 40 nor 80 is the lens's initial 60, so both values must have been written by
  // the brain.
  brain->m_DefaultBlend = 0;
  auto* wide = MakeCamera("Wide", {0, 0, 0}, 10);
  wide->m_FieldOfView = 80;
  auto* close = MakeCamera("Close", {1, 0, 0}, 20);
  close->m_FieldOfView = 40;
  engine.Frame();
  EXPECT_EQ(brain->Output().fieldOfView, 40.0f);
  EXPECT_EQ(lens->fieldOfView, 40.0f);
  engine.Destroy(&close->GetGameObject());
  engine.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), wide);
  EXPECT_EQ(lens->fieldOfView, 80.0f);
}

TEST_F(CameraRigTest, WithoutVirtualCamerasTheCameraStaysPut) {
  Camera().SetPosition({3, 4, 5});
  engine.Frame();
  ExpectNear(Camera().Position(), {3, 4, 5});
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

}  // namespace
}  // namespace pt::test
