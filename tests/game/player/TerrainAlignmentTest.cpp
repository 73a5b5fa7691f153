#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "game/player/AnimalRotationToTerrain.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

constexpr float kRamp = 20.0f;

// A dog skeleton with hip and chest markers (no body, so only the alignment turns it) on a
// ramp rising 20 degrees towards +z that passes through the origin.
class TerrainAlignmentTest : public DogWorld {
 protected:
  TerrainAlignmentTest() {
    const Quat tilt = math::Euler(Vec3(-kRamp, 0, 0));
    rampNormal = tilt * Vec3(0, 1, 0);
    GameObject* ramp = Block("Ramp", -0.5f * rampNormal, Vec3(20, 1, 40));
    ramp->GetTransform().SetRotation(tilt);

    dog = engine.CreateObject("Dog");
    std::vector<std::string> errors;
    dog->AddComponent<Animator>()->SetController(
        AnimatorController::Parse(Json::parse(R"({"layers": [{"name": "Base", "default": "Idle",
                        "states": [{"name": "Idle", "tag": "Idle"}]}]})"),
                                  "animators/Test.json", nullptr, errors));
    animal = dog->AddComponent<AnimalAnimator>();
    align = dog->AddComponent<AnimalRotationToTerrain>();
    hip = Marker("Pivot_Hip", Vec3(0, 0.45f, -0.3f));
    chest = Marker("Pivot_Chest", Vec3(0, 0.45f, 0.3f));
  }
  GameObject* Marker(const std::string& name, const Vec3& at) {
    GameObject* m = engine.CreateObject(name, &dog->GetTransform());
    m->GetTransform().SetLocalPosition(at);
    m->AddComponent<Pivots>();
    return m;
  }
  float Error() const { return math::Angle(dog->GetTransform().Up(), rampNormal); }
  bool Finite() const {
    const Quat q = dog->GetTransform().Rotation();
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
  }

  GameObject* dog = nullptr;
  GameObject *hip = nullptr, *chest = nullptr;
  AnimalAnimator* animal = nullptr;
  AnimalRotationToTerrain* align = nullptr;
  Vec3 rampNormal{0};
};

TEST_F(TerrainAlignmentTest, TiltOnTheRampHalvesTheErrorEachFrame) {
  for (int interval : {1, 0}) {  // an interval below 1 casts every frame too
    SCOPED_TRACE(interval);
    dog->GetTransform().SetRotation(Quat(1, 0, 0, 0));
    align->PivotsRayInterval = interval;
    float expected = kRamp;
    for (int frame = 1; frame <= 6; ++frame) {
      Frames(1);
      expected *= 0.5f;
      EXPECT_NEAR(Error(), expected, 0.05f) << frame;
    }
    EXPECT_TRUE(align->backray && align->frontray);
    EXPECT_NEAR(align->slope, kRamp / 45.0f, 0.01f);                // nose up the ramp
    EXPECT_NEAR(dog->GetTransform().EulerAngles().y, 0.0f, 0.01f);  // heading kept
  }
  // Facing down the ramp the slope turns negative.
  dog->GetTransform().SetEulerAngles(Vec3(0, 180, 0));
  Frames(8);
  EXPECT_NEAR(align->slope, -kRamp / 45.0f, 0.01f);
  EXPECT_NEAR(Error(), 0.0f, 0.2f);
}

// Ground steeper than the dog may follow: facing down it rights itself towards world up (it
// would topple forwards otherwise); facing up it keeps the tilt it has.
TEST_F(TerrainAlignmentTest, OnSteepGroundNoseDownTheDogRightsItself) {
  align->maxAngleSlope = 10;  // the 20-degree ramp is twice too steep
  dog->GetTransform().SetRotation(math::FromToRotation(Vec3(0, 1, 0), rampNormal) *
                                  math::Euler(Vec3(0, 180, 0)));
  Frames(1);
  EXPECT_LT(align->slope, -1.0f);
  const float start = math::Angle(dog->GetTransform().Up(), Vec3(0, 1, 0));
  Frames(6);
  EXPECT_LT(math::Angle(dog->GetTransform().Up(), Vec3(0, 1, 0)), start / 8);

  dog->GetTransform().SetRotation(math::FromToRotation(Vec3(0, 1, 0), rampNormal));
  Frames(1);
  EXPECT_GT(align->slope, 1.0f);
  Frames(6);
  EXPECT_NEAR(Error(), 0.0f, 0.01f);  // nose up: left as it is
}

// Rays are cast on every n-th frame only, but on every frame while a jump plays, so a landing
// is followed at once.
TEST_F(TerrainAlignmentTest, WhileJumpingRaysAreCastEveryFrame) {
  align->PivotsRayInterval = 1000;  // the counter runs 0..99: never a cast frame by itself
  Frames(1);
  for (bool jumping : {false, true}) {
    SCOPED_TRACE(jumping);
    dog->GetTransform().SetRotation(Quat(1, 0, 0, 0));
    align->FrameCounter = 10;
    animal->jump = jumping;
    align->backray = align->frontray = false;
    Frames(3);
    if (jumping)
      EXPECT_NEAR(Error(), kRamp / 8, 0.05f);
    else
      EXPECT_NEAR(Error(), kRamp, 0.01f);
  }
}

TEST_F(TerrainAlignmentTest, InTheAirTheDogKeepsItsTilt) {
  dog->GetTransform().SetPosition(Vec3(0, 20, 0));
  dog->GetTransform().SetEulerAngles(Vec3(-10, 0, 0));
  const Quat before = dog->GetTransform().Rotation();
  Frames(10);
  EXPECT_FALSE(align->backray || align->frontray);
  EXPECT_FLOAT_EQ(align->slope, 0.0f);
  EXPECT_LT(math::Angle(dog->GetTransform().Rotation(), before), 0.01f);
}

TEST_F(TerrainAlignmentTest, DegenerateSettingsAndMarkersLeaveTheDogAsItIs) {
  // Both markers on one point: the ground line has no direction.
  chest->GetTransform().SetLocalPosition(hip->GetTransform().LocalPosition());
  Frames(5);
  EXPECT_TRUE(Finite());
  EXPECT_NEAR(math::Angle(dog->GetTransform().Up(), Vec3(0, 1, 0)), 0.0f, 0.01f);

  // No slope unit: the slope reads 0, nothing divides by zero.
  chest->GetTransform().SetLocalPosition(Vec3(0, 0.45f, 0.3f));
  align->maxAngleSlope = 0;
  Frames(5);
  EXPECT_TRUE(Finite());
  EXPECT_FLOAT_EQ(align->slope, 0.0f);
  EXPECT_FALSE(align->frontray);

  // Time standing still turns nothing, and the dog follows the ground when it runs again.
  align->maxAngleSlope = 45;
  engine.GetTime().SetTimeScale(0);
  Frames(5);
  EXPECT_NEAR(Error(), kRamp, 0.01f);
  engine.GetTime().SetTimeScale(1);
  Frames(1);
  EXPECT_NEAR(Error(), kRamp / 2, 0.05f);
}

TEST_F(TerrainAlignmentTest, WithoutAChestMarkerThereIsNoSlope) {
  // The hip ray then decides both flags; over nothing the dog keeps its tilt.
  engine.Destroy(chest);
  Frames(1);
  align->SetPivots();
  dog->GetTransform().SetPosition(Vec3(0, 50, 0));  // over nothing
  dog->GetTransform().SetEulerAngles(Vec3(15, 0, 0));
  Frames(3);
  EXPECT_FLOAT_EQ(align->Slope(), 0.0f);
  EXPECT_LT(math::Angle(dog->GetTransform().Rotation(), math::Euler(Vec3(15, 0, 0))), 0.01f);
}

}  // namespace
}  // namespace pt::test
