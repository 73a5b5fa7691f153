/*
 * Drives the pointer by hand and checks which component hears it. Each press or release sets the
 * mouse and runs one frame, in which the object under the pointer, as seen by the main camera,
 * gets its handlers called. The handlers add a word to their component's log, so the tests can
 * check both what was heard and in what order.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/PointerPicker.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

// A door that counts the presses the pointer makes on its collider.
class PressCounter : public Component {
 public:
  // The handlers are registered by name here; neither this class nor the tests call them directly.
  static void Reflect(TypeBuilder<PressCounter>& t) {
    t.Method("OnMouseDown", &PressCounter::OnMouseDown)
        .Method("OnMouseUp", &PressCounter::OnMouseUp)
        .Method("OnMouseUpAsButton", &PressCounter::OnMouseUpAsButton);
  }
  void OnMouseDown() { log.push_back("down"); }
  void OnMouseUp() { log.push_back("up"); }
  void OnMouseUpAsButton() { log.push_back("click"); }
  std::vector<std::string> log;
};
PT_REGISTER_COMPONENT(PressCounter);

struct Picking : ::testing::Test {
  // Must stay first: input and centre are initialised from it, and members are built in the order
  // they are declared.
  Engine engine{test::HeadlessConfig()};
  Input& input = engine.GetService<Input>();
  PressCounter* door = nullptr;
  Vec2 centre{engine.App().ScreenWidth() * 0.5f, engine.App().ScreenHeight() * 0.5f};

  void SetUp() override {
    engine.GetService<RenderSystem>();
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(Vec3(0, 0, -10));
    cam->AddComponent<Camera>();
    GameObject* d = engine.CreateObject("Door");
    d->GetTransform().SetLocalScale(Vec3(2));
    d->AddComponent<BoxCollider>();
    door = d->AddComponent<PressCounter>();
    engine.Frame();
  }
  void Press(const Vec2& at, bool down) {
    input.SetMousePosition(at);
    // The button keeps this state until the next Press, so a click takes two calls, one with true
    // and one with false.
    input.SetMouseButton(0, down);
    engine.Frame();
  }
};

TEST_F(Picking, PressAndReleaseOverTheColliderIsAClick) {
  Press(centre, true);
  EXPECT_EQ(door->log, (std::vector<std::string>{"down"}));
  Press(centre, false);
  EXPECT_EQ(door->log, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_EQ(engine.GetService<PointerPicker>().ObjectAt(centre), &door->GetGameObject());
}

TEST_F(Picking, ReleasingElsewhereIsNoClickAndTheSkyHitsNothing) {
  Press(centre, true);
  Press(Vec2(5, 5), false);
  // The release still goes to the door that took the press, though the pointer has left it; the
  // click needs both on the same object.
  EXPECT_EQ(door->log, (std::vector<std::string>{"down", "up"}));
  door->log.clear();
  Press(Vec2(5, 5), true);
  Press(Vec2(5, 5), false);
  EXPECT_TRUE(door->log.empty());
  // A disabled component hears nothing; without a main camera nothing is picked.
  door->SetEnabled(false);
  Press(centre, true);
  Press(centre, false);
  EXPECT_TRUE(door->log.empty());
  engine.Destroy(engine.FindObjectOfType<Camera>());
  engine.Frame();
  EXPECT_EQ(engine.GetService<PointerPicker>().ObjectAt(centre), nullptr);
}

TEST_F(Picking, AQuietTriggerInFrontLetsTheTapThroughASolidBoxOrAListeningTriggerTakesIt) {
  // Between the camera and the door, one box at a time.
  struct Case {
    const char* name;
    bool trigger, listens, doorClicked;
  };
  for (const Case& c :
       {Case{"a zone nobody taps", true, false, true}, Case{"a solid wall", false, false, false},
        Case{"a trigger that is tapped", true, true, false}}) {
    SCOPED_TRACE(c.name);
    door->log.clear();
    GameObject* front = engine.CreateObject("Front");
    // z -4 lies between the camera at -10 and the door at 0, on the line through the screen's
    // centre.
    front->GetTransform().SetPosition(Vec3(0, 0, -4));
    front->GetTransform().SetLocalScale(Vec3(3));
    front->AddComponent<BoxCollider>()->isTrigger = c.trigger;
    PressCounter* own = c.listens ? front->AddComponent<PressCounter>() : nullptr;
    engine.Frame();
    Press(centre, true);
    Press(centre, false);
    EXPECT_EQ(!door->log.empty(), c.doorClicked);
    if (own) {
      EXPECT_EQ(own->log, (std::vector<std::string>{"down", "up", "click"}));
    }
    // Removed, with a frame to follow, so the next case has just its own box in front of the door.
    engine.Destroy(front);
    engine.Frame();
  }
}

}  // namespace
}  // namespace pt
