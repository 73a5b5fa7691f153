// Every scene of the build on the screens of real phones, landscape and portrait, with a notch
// and a home indicator cutting into the screen: each button a finger can press (UI buttons,
// toggles, sliders and the on-screen stick and action buttons) must lie inside the safe area,
// be at least 7 mm on its shorter side at the phone's density, and overlap no other button. Checked
// on every frame of a short run, so screens a scene moves on to (the boot scene opening the menu)
// are covered.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "packages/input_device/OnScreenControl.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

struct Phone {
  const char* name;
  int width, height;
  Rect safe;  // pixels from the bottom left
  float dpi;
};

// A 6.4-inch 2400x1080 phone (411 dpi): held sideways the notch and the rounded corners take
// 132 px at both short edges and the home indicator 63 px at the bottom; upright the notch
// takes 141 px at the top and the indicator 102 px at the bottom.
const Phone kPhones[] = {
    {"landscape", 2400, 1080, {132, 63, 2136, 1017}, 411},
    {"portrait", 1080, 2400, {0, 102, 1080, 2157}, 411},
};
void PrintTo(const Phone& phone, std::ostream* out) {
  *out << phone.name;
}

constexpr float kMinimumMillimetres = 7;
constexpr int kFrames = 40;

// Buttons are what a finger presses: a selectable that can be used, or an on-screen control.
bool IsButton(Graphic& graphic) {
  if (dynamic_cast<OnScreenControl*>(&graphic)) return true;
  auto* selectable = graphic.GetGameObject().GetComponent<Selectable>();
  return selectable && selectable->IsActiveAndEnabled() && selectable->interactable;
}

std::string Describe(const ui::Box& b) {
  std::ostringstream s;
  s << "[" << b.min.x << ", " << b.min.y << " .. " << b.Max().x << ", " << b.Max().y << "]";
  return s.str();
}

bool Overlap(const ui::Box& a, const ui::Box& b, float slack) {
  return a.min.x + slack < b.Max().x && b.min.x + slack < a.Max().x &&
         a.min.y + slack < b.Max().y && b.min.y + slack < a.Max().y;
}

// What is wrong with the buttons on screen now, one line each (empty when all is well).
std::set<std::string> Problems(Engine& engine, const Phone& phone) {
  std::set<std::string> out;
  std::vector<std::pair<std::string, ui::Box>> seen;
  const float minimum = kMinimumMillimetres / 25.4f * phone.dpi;
  const Rect& safe = phone.safe;
  const float slack = 0.5f;  // layout rounding
  for (const auto& hit : engine.GetService<UISystem>().HitBoxes()) {
    if (!IsButton(*hit.graphic)) continue;
    const ui::Box& b = hit.box;
    // Parked off the screen (a panel slid away) is not on this screen.
    if (b.Max().x <= 0 || b.Max().y <= 0 || b.min.x >= phone.width || b.min.y >= phone.height)
      continue;
    std::string who = engine.Scenes().ActiveSceneName() + ": " +
                      hit.graphic->GetGameObject().Path() + " " + Describe(b);
    if (b.min.x < safe.x - slack || b.min.y < safe.y - slack ||
        b.Max().x > safe.x + safe.width + slack || b.Max().y > safe.y + safe.height + slack)
      out.insert(who + " leaves the safe area");
    if (std::min(b.size.x, b.size.y) < minimum - slack)
      out.insert(who + " is smaller than " + std::to_string(static_cast<int>(minimum)) + " px");
    // A finger aiming at one must not press another.
    for (const auto& [other, box] : seen)
      if (Overlap(b, box, slack)) out.insert(who + " overlaps " + other);
    seen.emplace_back(who, b);
  }
  return out;
}

class PhoneScreens : public ::testing::TestWithParam<Phone> {};

TEST_P(PhoneScreens, EveryButtonOfEverySceneIsInsideTheSafeAreaAndBigEnough) {
  const Phone phone = GetParam();
  std::vector<std::string> scenes;
  {
    Engine probe(test::HeadlessConfig());
    for (const auto& s : probe.GetSettings().Scenes()) scenes.push_back(s.name);
  }
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    EngineConfig config = test::HeadlessConfig();
    config.screenWidth = phone.width;
    config.screenHeight = phone.height;
    Engine engine(config);
    engine.App().SetSafeArea(phone.safe);
    engine.App().SetDpi(phone.dpi);
    ASSERT_TRUE(engine.Scenes().LoadSceneNow(scene));
    std::set<std::string> problems;
    int buttonsSeen = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      engine.Frame();
      for (const auto& hit : engine.GetService<UISystem>().HitBoxes())
        buttonsSeen += IsButton(*hit.graphic);
      problems.merge(Problems(engine, phone));
    }
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << phone.name << ", starting at " << scene << ":" << all;
    RecordProperty(scene + "_buttons", buttonsSeen);
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneScreens, ::testing::ValuesIn(kPhones),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pt
