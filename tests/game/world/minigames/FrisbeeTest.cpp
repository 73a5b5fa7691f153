#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/state/AudioManager.h"
#include "game/world/ToyFrisbee.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// A lawn 12 m deep whose top is at y 0 (from z -2 to 10), a camera behind the throw point
// looking north and a little down, and the frisbee resting 1 m in front of it.
class Frisbee : public ::testing::Test {
 protected:
  Frisbee() {
    AudioManager::main.Reset();
    GameObject* cam = engine.CreateObject("Lawn Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(Vec3(0, 1.2f, -1.5f));
    cam->GetTransform().SetEulerAngles(Vec3(25, 0, 0));
    camera = cam->AddComponent<Camera>();
    lawn = engine.CreateObject("Floor");
    lawn->GetTransform().SetPosition(Vec3(0, -0.05f, 4));
    lawn->AddComponent<BoxCollider>()->size = Vec3(10, 0.1f, 12);
    GameObject* audio = engine.CreateObject("Audio");
    sfx = audio->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    audio->AddComponent<AudioManager>()->uiSource = sfx;
    GameObject* g = engine.CreateObject("Frisbee");
    g->GetTransform().SetPosition(Vec3(0, 0.05f, 1));
    g->AddComponent<BoxCollider>()->size = Vec3(0.3f, 0.04f, 0.3f);
    mouth = engine.CreateObject("dogfrisbee");
    mouth->SetActive(false);
    toy = g->AddComponent<ToyFrisbee>();
    toy->dogfrisbee = mouth;
    toy->floor = lawn;
    auto& clips = engine.GetService<AudioSystem>();
    toy->frisbeeshoot = clips.LoadClip("Audio/Whoosh");
    toy->frisbeedown = clips.LoadClip("Audio/Bark");
    Frames(1);
  }
  ~Frisbee() override { AudioManager::main.Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  void Touch(const Vec2& at, TouchPhase phase) {
    engine.GetService<Input>().FeedTouch(0, at, phase);
    Frames(1);
  }
  Vec2 OnScreen() const { return Vec2(camera->WorldToScreenPoint(Pos())); }
  Vec3 Pos() const { return toy->GetTransform().Position(); }
  // Flies until it settles (at most `limit` frames); the highest point reached.
  float Fly(int limit = 400) {
    float top = Pos().y;
    if (toy->is_flay && sfx->clip == toy->frisbeedown) ADD_FAILURE() << "whirred too early";
    for (int i = 0; i < limit && toy->is_flay; ++i) {
      Frames(1);
      top = std::max(top, Pos().y);
    }
    return top;
  }
  void ReleaseAt(const Vec3& at) {
    toy->GetTransform().SetPosition(at);
    toy->FrisbeeBeginFlay();
  }

  Engine engine{HeadlessConfig()};
  Camera* camera = nullptr;
  GameObject* lawn = nullptr;
  GameObject* mouth = nullptr;
  AudioSource* sfx = nullptr;
  ToyFrisbee* toy = nullptr;
};

TEST_F(Frisbee, DraggingPlacesItByTheTwoScalesAndNeverBelowItsRestingHeight) {
  struct Case {
    const char* what;
    float startY;
    Vec2 drag;
    Vec3 expected;
  };
  const float w = 1280, h = 720;
  const Case cases[] = {
      {"up and right", 0.05f, {64, 100}, {4 / w * 64, 0.05f + 3.36f / h * 100, 1 - 0.4f / w * 100}},
      {"down: held at the resting height", 0.05f, {0, -100}, {0, 0.05f, 1 + 0.4f / w * 100}},
      // Tested by the depth scale (0 + 0.031 is not above 0.05), so it stays down although the
      // height scale would have lifted it to 0.47.
      {"low start, small lift", 0.0f, {0, 100}, {0, 0.05f, 1 - 0.4f / w * 100}},
      {"low start, long lift", 0.0f, {0, 200}, {0, 3.36f / h * 200, 1 - 0.4f / w * 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toy->begin = Vec3(640, 100, 0);
    toy->toy_begin_pos = Vec3(0, c.startY, 1);
    toy->CheckMoveCollider(Vec3(640 + c.drag.x, 100 + c.drag.y, 0));
    EXPECT_NEAR(Pos().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(Pos().y, c.expected.y, 1e-4f);
    EXPECT_NEAR(Pos().z, c.expected.z, 1e-4f);
  }
}

TEST_F(Frisbee, ADragOverTheFrisbeeThrowsItOnReleaseAndATapDoesNot) {
  LogCapture log;
  const Vec2 at = OnScreen();
  Touch(at, TouchPhase::Began);
  Touch(at, TouchPhase::Ended);  // a tap, no move
  EXPECT_FALSE(toy->is_flay);
  EXPECT_TRUE(log.Contains("------------TouchBegin--------------"));
  EXPECT_TRUE(log.Contains("------------TouchEnd--------------"));
  // A drag that starts beside the frisbee takes it once it passes over it; the offsets still
  // count from where the touch began.
  const Vec2 beside = at - Vec2(0, 60);
  Touch(beside, TouchPhase::Began);
  Touch(beside + Vec2(0, 30), TouchPhase::Moved);
  EXPECT_FALSE(toy->is_move_frisbee);
  Touch(at, TouchPhase::Moved);
  EXPECT_TRUE(toy->is_move_frisbee);
  EXPECT_NEAR(Pos().y, 0.05f + 3.36f / 720 * 60, 1e-4f);
  // Once for each move, and once more for each that drags it.
  EXPECT_EQ(log.Count("------------TouchMove--------------"), 3);
  Touch(at + Vec2(0, 60), TouchPhase::Moved);
  EXPECT_NEAR(Pos().y, 0.05f + 3.36f / 720 * 120, 1e-4f);
  Touch(at + Vec2(0, 60), TouchPhase::Ended);
  EXPECT_TRUE(toy->is_flay);
  EXPECT_FALSE(toy->is_move_frisbee);
  EXPECT_EQ(sfx->clip, toy->frisbeeshoot);
  EXPECT_FALSE(toy->GetCanDiao());
}

TEST_F(Frisbee, AFlightClimbsToHalfAgainItsHeightThenSinksForwardToRest) {
  ReleaseAt(Vec3(0, 1, 1));
  EXPECT_EQ(sfx->clip, toy->frisbeeshoot);
  Frames(1);
  EXPECT_NEAR(Pos().z, 1 + 2 / 30.0f, 1e-4f);
  EXPECT_NEAR(Pos().y, 1 + 1 / 30.0f, 1e-4f);
  EXPECT_NEAR(toy->GetTransform().EulerAngles().y, 15, 1e-3f);
  const float top = Fly();
  EXPECT_GT(top, 1.5f);
  EXPECT_LT(top, 1.5f + 1 / 30.0f + 1e-4f);
  EXPECT_FALSE(toy->is_flay);
  EXPECT_TRUE(toy->GetCanDiao());
  EXPECT_FLOAT_EQ(Pos().y, 0.05f);
  // 0.5 up and 1.45 down at 1 a second, 2 forward a second.
  EXPECT_NEAR(Pos().z, 1 + 2 * 1.98f, 0.15f);
  // Past 2 units from the release point it whirred, once.
  EXPECT_EQ(sfx->clip, toy->frisbeedown);
  EXPECT_FALSE(toy->is_checktoget);
}

TEST_F(Frisbee, LowReleasesLandAtOnceOrClimbOnlyALittle) {
  ReleaseAt(Vec3(0, 0.05f, 1));
  Frames(1);
  EXPECT_FALSE(toy->is_flay);
  EXPECT_EQ(Pos(), Vec3(0, 0.05f, 1));  // no step forward
  ReleaseAt(Vec3(0, 0.06f, 1));
  Frames(1);
  EXPECT_TRUE(toy->is_top);  // 0.093 passes 0.09 at once
  const float top = Fly();
  EXPECT_NEAR(top, 0.06f + 1 / 30.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Pos().y, 0.05f);
  EXPECT_LT(Pos().z, 1.3f);
}

TEST_F(Frisbee, SinkingStopsAtTheFarLimitOfTheFloorsBoxAndOnlyThere) {
  // The far limit: the floor's z (4) + half its depth (6) + 5.
  ReleaseAt(Vec3(0, 3, 12));
  Fly();
  EXPECT_FLOAT_EQ(Pos().z, 15);
  EXPECT_FLOAT_EQ(Pos().y, 0.05f);
  struct Case {
    const char* what;
    bool floor, box;
  };
  for (const Case& c :
       {Case{"no floor", false, false}, Case{"a floor without a box", true, false}}) {
    SCOPED_TRACE(c.what);
    if (!c.box) engine.Destroy(lawn->GetComponent<BoxCollider>());
    toy->floor = c.floor ? lawn : nullptr;
    Frames(1);
    ReleaseAt(Vec3(0, 3, 12));
    Fly();
    EXPECT_GT(Pos().z, 17);
  }
}

TEST_F(Frisbee, TouchesInFlightAndCancelledTouches) {
  ReleaseAt(Vec3(0, 0.8f, 2));
  Frames(2);
  const Vec2 at = OnScreen();
  Touch(at, TouchPhase::Began);
  Touch(at + Vec2(0, 5), TouchPhase::Moved);
  EXPECT_FALSE(toy->is_move_frisbee);  // no hold on a flying frisbee
  Touch(at + Vec2(0, 5), TouchPhase::Ended);
  Fly();
  // A cancelled drag keeps hold of it until the next touch ends, which throws it.
  const Vec2 rest = OnScreen();
  Touch(rest, TouchPhase::Began);
  Touch(rest + Vec2(0, 1), TouchPhase::Moved);
  Touch(rest + Vec2(0, 40), TouchPhase::Moved);
  ASSERT_TRUE(toy->is_move_frisbee);
  Touch(rest + Vec2(0, 40), TouchPhase::Canceled);
  EXPECT_TRUE(toy->is_move_frisbee);
  EXPECT_FALSE(toy->is_flay);
  Touch(Vec2(50, 50), TouchPhase::Began);
  Touch(Vec2(50, 50), TouchPhase::Ended);
  EXPECT_TRUE(toy->is_flay);
  EXPECT_FALSE(toy->is_move_frisbee);
}

TEST_F(Frisbee, FetchingSwapsItForTheDogsCopyAndPutsItBackOnTheFloor) {
  toy->GetFrisBeeEnd();
  EXPECT_TRUE(mouth->ActiveSelf());
  EXPECT_FLOAT_EQ(Pos().y, 0.05f - 10);
  toy->GetFirsBeeBackEnd(Vec3(1, 3, 4));
  EXPECT_FALSE(mouth->ActiveSelf());
  EXPECT_EQ(Pos(), Vec3(1, 0.05f, 4));
  EXPECT_EQ(toy->GetToyFrisbeePosition(), Vec3(1, 0.05f, 4));
  EXPECT_EQ(toy->_Toyposition, Vec3(1, 0.05f, 4));
}

TEST_F(Frisbee, TheBackPositionIsOnTheFloorBelowTheScreensLowerMiddleOrZero) {
  // The frisbee itself lies on that spot: the ray looks past it.
  toy->GetFirsBeeBackEnd(Vec3(0, 0, 0));
  Vec3 back = toy->GetBackPosition();
  EXPECT_EQ(toy->randomposition, Vec2(640, 90));
  EXPECT_NEAR(back.y, 0, 1e-3f);
  const Vec3 seen = camera->WorldToScreenPoint(back);
  EXPECT_NEAR(seen.x, 640, 0.5f);
  EXPECT_NEAR(seen.y, 90, 0.5f);
  toy->GetFirsBeeBackEnd(back);
  EXPECT_EQ(toy->GetBackPosition(), back);
  // Looking at the sky, or with no floor: the zero vector.
  camera->GetTransform().SetEulerAngles(Vec3(-60, 0, 0));
  EXPECT_EQ(toy->GetBackPosition(), Vec3(0));
  camera->GetTransform().SetEulerAngles(Vec3(25, 0, 0));
  toy->floor = nullptr;
  EXPECT_EQ(toy->GetBackPosition(), Vec3(0));
}

TEST_F(Frisbee, TheInstanceIsTheNewestFrisbeeAndClearedOnlyWithIt) {
  EXPECT_EQ(ToyFrisbee::instance.Get(), toy);
  GameObject* other = engine.CreateObject("Spare");
  ToyFrisbee* spare = other->AddComponent<ToyFrisbee>();
  EXPECT_EQ(ToyFrisbee::instance.Get(), spare);
  engine.Destroy(&toy->GetGameObject());
  Frames(1);
  EXPECT_EQ(ToyFrisbee::instance.Get(), spare);
  engine.Destroy(other);
  Frames(1);
  EXPECT_FALSE(ToyFrisbee::instance);
}

}  // namespace
}  // namespace pt::test
