#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UISystem.h"
#include "packages/input_device/InputDevice.h"
#include "packages/input_device/OnScreenButton.h"
#include "packages/input_device/OnScreenStick.h"
#include "packages/input_device/TouchPad.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

// A headless game screen with the standard touch pad on a canvas scaled from the reference
// resolution, as the HUD has it.
struct PadFixture {
  PadFixture() : engine(test::HeadlessConfig()) {
    GameObject* canvasObject = engine.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = theme::kReferenceResolution;
    panel = engine.CreateObject("TouchPadPanel", &canvasObject->GetTransform());
    panel->AddComponent<TouchPad>();
    device = &InputDevice::Active(engine);
    engine.Frame();  // laid out and drawn once, so touches can find the controls
  }

  Input& In() { return engine.GetService<Input>(); }
  // The centre of a control on the screen.
  Vec2 CentreOf(const std::string& name) {
    GameObject* o = engine.FindObject("Canvas/TouchPadPanel/" + name);
    return o->GetComponent<RectTransform>()->WorldBox().Center();
  }
  void Touch(int id, Vec2 at, TouchPhase phase) {
    In().SetTouchScreenPresent(true);
    In().FeedTouch(id, at, phase);
    engine.Frame();
  }
  void Key(pt::Key key, bool down) {
    In().SetKey(key, down);
    engine.Frame();
  }
  // Held, pressed and released of one button this frame.
  std::array<bool, 3> Edges(int b) {
    return {device->GetButton(b), device->GetButtonDown(b), device->GetButtonUp(b)};
  }

  Engine engine;
  GameObject* panel = nullptr;
  InputDevice* device = nullptr;
};

using E = std::array<bool, 3>;
const E kIdle{false, false, false}, kPressed{true, true, false}, kHeld{true, false, false},
    kReleased{false, false, true};

TEST(InputDevice, KeyboardButtonsGiveOneEdgeEachWay) {
  struct Case {
    pt::Key key;
    int button;
  };
  for (Case c : {Case{Key::Space, 1}, Case{Key::J, 2}, Case{Key::K, 3}, Case{Key::L, 4}}) {
    PadFixture f;
    f.Key(c.key, true);
    EXPECT_EQ(f.Edges(c.button), kPressed) << c.button;
    for (int other = 1; other <= 4; ++other)
      if (other != c.button) {
        EXPECT_EQ(f.Edges(other), kIdle) << other;
      }
    f.engine.Frame();
    EXPECT_EQ(f.Edges(c.button), kHeld);
    f.Key(c.key, false);
    EXPECT_EQ(f.Edges(c.button), kReleased);
    f.engine.Frame();
    EXPECT_EQ(f.Edges(c.button), kIdle);
  }
}

TEST(InputDevice, KeyboardStick) {
  struct Case {
    std::vector<pt::Key> keys;
    Vec2 want;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {{{}, Vec2(0)},
                        {{Key::W}, Vec2(0, 1)},
                        {{Key::Down}, Vec2(0, -1)},
                        {{Key::A}, Vec2(-1, 0)},
                        {{Key::Right}, Vec2(1, 0)},
                        {{Key::W, Key::D}, Vec2(d, d)},  // a corner is no faster
                        {{Key::A, Key::D}, Vec2(0)}};
  for (const Case& c : cases) {
    PadFixture f;
    for (pt::Key k : c.keys) f.In().SetKey(k, true);
    f.engine.Frame();
    EXPECT_NEAR(f.device->LeftStick().x, c.want.x, 1e-5f);
    EXPECT_NEAR(f.device->LeftStick().y, c.want.y, 1e-5f);
  }
}

TEST(InputDevice, GamepadDrivesTheSameDevice) {
  PadFixture f;
  Input& in = f.In();
  in.SetGamepadConnected(0, true);
  struct Case {
    GamepadButton pad;
    int button;
  };
  for (Case c : {Case{GamepadButton::A, 1}, Case{GamepadButton::X, 2}, Case{GamepadButton::Y, 3},
                 Case{GamepadButton::B, 4}}) {
    in.SetGamepadButton(0, c.pad, true);
    f.engine.Frame();
    EXPECT_EQ(f.Edges(c.button), kPressed) << c.button;
    in.SetGamepadButton(0, c.pad, false);
    f.engine.Frame();
    EXPECT_EQ(f.Edges(c.button), kReleased) << c.button;
  }
  in.SetGamepadAxis(0, GamepadAxis::LeftX, -1);
  in.SetGamepadAxis(0, GamepadAxis::LeftY, 0.1f);  // inside the dead zone
  f.engine.Frame();
  EXPECT_NEAR(f.device->LeftStick().x, -1, 1e-5f);
  EXPECT_EQ(f.device->LeftStick().y, 0);
  // Keys win over a resting or pushed stick while they are held.
  f.Key(Key::W, true);
  EXPECT_EQ(f.device->LeftStick(), Vec2(0, 1));
}

TEST(InputDevice, ScriptLinesHoldTheStickAndButtons) {
  PadFixture f;  // frame 1 has run
  test::LogCapture log;
  f.engine.GetService<InputScript>().LoadText(
      "{\"frame\": 3, \"stick\": [0.5, 1]}\n"
      "{\"frame\": 3, \"button\": 1, \"down\": true}\n"
      "{\"frame\": 5, \"button\": 1, \"down\": false}\n"
      "{\"frame\": 5, \"button\": 3, \"down\": true}\n"
      "{\"frame\": 6, \"stick\": [3, -4]}\n"
      "{\"frame\": 7, \"stick\": [0, 0]}\n"
      "{\"frame\": 7, \"button\": 3, \"down\": false}\n",
      "pad.jsonl");
  struct Expect {
    Vec2 stick;
    E b1, b3;
  };
  const float d = std::sqrt(0.5f);
  const Expect frames[] = {
      {Vec2(0), kIdle, kIdle},                                  // 2
      {Vec2(0.5f, 1) / std::sqrt(1.25f), kPressed, kIdle},      // 3: held at a unit length
      {Vec2(0.5f, 1) / std::sqrt(1.25f), kHeld, kIdle},         // 4
      {Vec2(0.5f, 1) / std::sqrt(1.25f), kReleased, kPressed},  // 5
      {Vec2(d, -d), kIdle, kHeld},  // 6: clamped to -1..1, then to length 1
      {Vec2(0), kIdle, kReleased},  // 7
  };
  for (const Expect& e : frames) {
    f.engine.Frame();
    SCOPED_TRACE(f.engine.GetTime().FrameCount());
    EXPECT_NEAR(f.device->LeftStick().x, e.stick.x, 1e-5f);
    EXPECT_NEAR(f.device->LeftStick().y, e.stick.y, 1e-5f);
    EXPECT_EQ(f.Edges(1), e.b1);
    EXPECT_EQ(f.Edges(3), e.b3);
  }
  EXPECT_TRUE(log.Errors().empty());
}

TEST(InputDevice, FingersPressButtonsAndPushTheStick) {
  PadFixture f;
  // Button 2 by finger 1; sliding off the button keeps it held until the finger lifts.
  Vec2 b2 = f.CentreOf("Button2");
  f.Touch(1, b2, TouchPhase::Began);
  EXPECT_EQ(f.Edges(2), kPressed);
  f.Touch(1, b2 + Vec2(300, 0), TouchPhase::Moved);
  EXPECT_EQ(f.Edges(2), kHeld);

  // Meanwhile finger 2 pushes the stick right by its full radius, then past it.
  Vec2 stick = f.CentreOf("Stick");
  float radius = f.panel->GetTransform()
                     .Find("Stick")
                     ->GetGameObject()
                     .GetComponent<RectTransform>()
                     ->WorldBox()
                     .size.x *
                 0.5f;
  f.Touch(2, stick, TouchPhase::Began);
  EXPECT_EQ(f.device->LeftStick(), Vec2(0));
  f.Touch(2, stick + Vec2(radius, 0), TouchPhase::Moved);
  EXPECT_NEAR(f.device->LeftStick().x, 1, 1e-4f);
  EXPECT_NEAR(f.device->LeftStick().y, 0, 1e-4f);
  f.Touch(2, stick + Vec2(0, radius * 3), TouchPhase::Moved);
  EXPECT_NEAR(f.device->LeftStick().y, 1, 1e-4f);
  // Half way past the dead zone reads half way.
  f.Touch(2, stick + Vec2(0, -radius * 0.55f), TouchPhase::Moved);
  EXPECT_NEAR(f.device->LeftStick().y, -0.5f, 1e-3f);
  f.Touch(2, stick + Vec2(0, -radius * 0.05f), TouchPhase::Moved);
  EXPECT_EQ(f.device->LeftStick(), Vec2(0));

  f.Touch(1, b2 + Vec2(300, 0), TouchPhase::Ended);
  EXPECT_EQ(f.Edges(2), kReleased);
  f.Touch(2, stick, TouchPhase::Ended);
  EXPECT_EQ(f.device->LeftStick(), Vec2(0));
  f.engine.Frame();
  EXPECT_EQ(f.Edges(2), kIdle);
  // A touch that begins beside the controls presses nothing.
  f.Touch(3, Vec2(640, 360), TouchPhase::Began);
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(f.Edges(b), kIdle);
}

TEST(InputDevice, TheMouseActsAsAFinger) {
  PadFixture f;
  f.In().SetMousePosition(f.CentreOf("Button4"));
  f.In().SetMouseButton(0, true);
  f.engine.Frame();
  EXPECT_EQ(f.Edges(4), kPressed);
  f.In().SetMouseButton(0, false);
  f.engine.Frame();
  EXPECT_EQ(f.Edges(4), kReleased);
}

TEST(InputDevice, ControlsDrawAndShowThePress) {
  PadFixture f;
  UISystem& ui = f.engine.GetService<UISystem>();
  auto* button =
      f.engine.FindObject("Canvas/TouchPadPanel/Button1")->GetComponent<OnScreenButton>();
  ASSERT_TRUE(button);
  ui::Box box = button->Rect()->WorldBox();
  // At least the stick's three circles, four buttons with a shadow each, and label glyphs.
  const size_t idle = ui.Drawn().size();
  EXPECT_GE(idle, 3u + 8u + 4u);
  EXPECT_GE(box.size.x, theme::kTouchTarget * 0.5f);  // still finger-sized on 1280x720
  // Pressing adds the bright ring and darkens the face.
  auto faceColour = [&] {
    Vec4 best(0);
    float bestArea = 0;
    for (const Draw2DItem& item : ui.Drawn())
      if (item.kind == Draw2DItem::Kind::Rect && item.box.x >= box.min.x - 1 &&
          item.box.x + item.box.w <= box.Max().x + 1 && item.box.y >= box.min.y - 20 &&
          item.color.a == 1 && item.box.w > bestArea && item.color != theme::kPanel) {
        best = item.color;
        bestArea = item.box.w;
      }
    return best;
  };
  Vec4 before = faceColour();
  f.Touch(0, box.Center(), TouchPhase::Began);
  EXPECT_GT(ui.Drawn().size(), idle);
  Vec4 after = faceColour();
  EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b);
}

TEST(InputDevice, SwitchedOffTheControlsHideAndLetGoQuietly) {
  PadFixture f;
  UISystem& ui = f.engine.GetService<UISystem>();
  Vec2 b1 = f.CentreOf("Button1");
  f.Touch(0, b1, TouchPhase::Began);
  f.In().SetKey(Key::W, true);
  f.engine.Frame();
  ASSERT_EQ(f.Edges(1), kHeld);

  f.device->SetTouchControls(false);
  f.engine.Frame();
  // No release edge (a jump on release must not fire), no stick from the keys, nothing drawn.
  EXPECT_EQ(f.Edges(1), kIdle);
  EXPECT_EQ(f.device->LeftStick(), Vec2(0));
  EXPECT_EQ(ui.RaycastTop(b1), nullptr);
  for (const Draw2DItem& item : ui.Drawn())
    EXPECT_FALSE(item.box.x < b1.x && item.box.x + item.box.w > b1.x && item.box.y < b1.y &&
                 item.box.y + item.box.h > b1.y);
  f.Key(Key::Space, true);
  EXPECT_EQ(f.Edges(1), kIdle);

  // Back on: the keys count again; the finger from before must touch down anew.
  f.device->SetTouchControls(true);
  f.engine.Frame();
  EXPECT_EQ(f.Edges(1), kPressed);  // Space is still down
  EXPECT_EQ(f.device->LeftStick(), Vec2(0, 1));
}

TEST(InputDevice, HiddenPanelAndPopUpsKeepFingersOff) {
  PadFixture f;
  Vec2 b3 = f.CentreOf("Button3");
  f.Touch(0, b3, TouchPhase::Began);
  ASSERT_EQ(f.Edges(3), kPressed);
  // The HUD hides the panel under the finger: the button lets go without a release edge.
  f.panel->SetActive(false);
  f.engine.Frame();
  EXPECT_EQ(f.Edges(3), kIdle);
  f.Touch(0, b3, TouchPhase::Ended);
  f.panel->SetActive(true);
  f.engine.Frame();

  // A pop-up on a canvas above takes touches over the controls.
  GameObject* popup = f.engine.CreateObject("PopUp");
  popup->AddComponent<RectTransform>();
  popup->AddComponent<Canvas>()->sortingOrder = 5;
  GameObject* scrim = f.engine.CreateObject("Scrim", &popup->GetTransform());
  scrim->AddComponent<RectTransform>()->Stretch();
  scrim->AddComponent<Image>()->color = theme::kScrim;
  f.engine.Frame();
  f.Touch(1, b3, TouchPhase::Began);
  EXPECT_EQ(f.Edges(3), kIdle);
}

TEST(InputDevice, BadButtonNumbersAreReported) {
  PadFixture f;
  test::LogCapture log;
  EXPECT_FALSE(f.device->GetButtonUp(0));
  EXPECT_FALSE(f.device->GetButton(5));
  EXPECT_EQ(log.Count("no action button"), 1);
  GameObject* bad = f.engine.CreateObject("Bad");
  bad->SetActive(false);
  bad->AddComponent<RectTransform>();
  auto* b = bad->AddComponent<OnScreenButton>();
  b->button = 7;
  bad->SetActive(true);
  EXPECT_TRUE(log.Contains("OnScreenButton on \"Bad\": button 7"));
}

}  // namespace
}  // namespace pt
