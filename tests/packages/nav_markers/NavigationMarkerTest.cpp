/*
 * Checks where target badges land on the screen and what they show. Markers go at known world
 * positions around a camera and a dog, a frame runs, and the tests read the outcome from the
 * marker (screenPosition, onScreen, atEdge) and from the badge objects under the navigator's
 * overlay. The frame does the placing, so a change to a marker or camera needs engine.Frame()
 * before its placement is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/nav_markers/NavigationMarker.h"
#include "packages/nav_markers/OnScreenNavigator.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::Vec2;
using pt::Vec3;

// A 1280x720 screen, the camera at the origin looking north (+z) and the dog 5 m ahead of it.
class NavigatorTest : public ::testing::Test {
 protected:
  NavigatorTest() {
    engine.App().SetScreenSize(1280, 720);
    pt::GameObject* cam = engine.CreateObject("Main Camera");
    camera = cam->AddComponent<pt::Camera>();
    camera->fieldOfView = 60;
    dog = engine.CreateObject("Dog");
    // The gap between dog and camera shows which of them a badge measures from: a marker at z 29.4
    // is 24.4 m from the dog but 29.4 m from the camera.
    dog->GetTransform().SetPosition(Vec3(0, 0, 5));
    navigator = dog->AddComponent<pt::OnScreenNavigator>();
    navigator->SetPlayerCamera(cam);
  }
  // The offset is cleared so that the target point is `at` itself; tests compare badges with the
  // projection of that position.
  pt::NavigationMarker& Marker(const Vec3& at, const std::string& label = "Mailbox") {
    pt::GameObject* o = engine.CreateObject(label);
    o->GetTransform().SetPosition(at);
    auto* m = o->AddComponent<pt::NavigationMarker>();
    m->offset = Vec3(0);
    m->label = label;
    return *m;
  }
  // The badge box (pixels) the placement keeps to.
  pt::Vec4 Area() {
    float scale = 1.0f;  // 1280x720 is the reference screen
    // The Vec4 is x, y, width, height, with y counted up from the bottom, so area.y is the lowest
    // position allowed.
    return navigator->BadgeArea(scale);
  }
  // Switched-off children are left out, so a hidden badge does not count even if its object is
  // kept. Callers index the result in the order the markers were made.
  std::vector<pt::GameObject*> ShownBadges() {
    std::vector<pt::GameObject*> out;
    for (pt::Transform* t : navigator->Overlay()->GetTransform().Children())
      if (t->GetGameObject().ActiveSelf()) out.push_back(&t->GetGameObject());
    return out;
  }

  pt::Engine engine{pt::test::HeadlessConfig()};
  pt::Camera* camera = nullptr;
  pt::GameObject* dog = nullptr;
  pt::OnScreenNavigator* navigator = nullptr;
};

TEST_F(NavigatorTest, TargetsInFrontBesideAndBehindLandOnTheirPointOrTheEdge) {
  struct Case {
    const char* name;
    Vec3 at;
    bool onScreen;
    const char* where;  // "centre", "right", "left", "bottom", "top"
  };
  // Dividing by depth flips the sign for a point behind the camera: 30 / -30 gives -1, which is
  // left, though the target lies to the right. The cases behind catch a badge put on that mirrored
  // side. The one straight behind has no side and is expected at the middle of the bottom edge.
  const std::vector<Case> cases = {
      {"ahead", {0, 0, 30}, true, "centre"},
      {"ahead and a little right", {4, 0, 30}, true, "centre"},
      {"far right", {80, 0, 20}, false, "right"},
      {"far left", {-80, 0, 20}, false, "left"},
      {"straight behind", {0, 0, -30}, false, "bottom"},
      {"behind to the right", {30, 0, -30}, false, "right"},
      {"behind to the left", {-30, 0, -5}, false, "left"},
      {"high above", {0, 200, 10}, false, "top"},
  };
  for (const Case& c : cases) {
    pt::NavigationMarker& m = Marker(c.at);
    engine.Frame();
    const pt::Vec4 area = Area();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m.onScreen, c.onScreen);
    // A placed marker has exactly one of the two flags set; both are false when it is hidden or no
    // camera is enabled.
    EXPECT_EQ(m.atEdge, !c.onScreen);
    const Vec2 p = m.screenPosition;
    EXPECT_GE(p.x, area.x - 0.01f);
    EXPECT_LE(p.x, area.x + area.z + 0.01f);
    EXPECT_GE(p.y, area.y - 0.01f);
    EXPECT_LE(p.y, area.y + area.w + 0.01f);
    const std::string where = c.where;
    // Here "centre" means on the target's own projected point, not the middle of the screen.
    if (where == "centre") {
      Vec3 s = camera->WorldToScreenPoint(c.at);
      EXPECT_NEAR(p.x, s.x, 0.5f);
      EXPECT_NEAR(p.y, s.y, 0.5f);
    } else if (where == "right") {
      EXPECT_NEAR(p.x, area.x + area.z, 0.01f);
    } else if (where == "left") {
      EXPECT_NEAR(p.x, area.x, 0.01f);
    } else if (where == "bottom") {
      EXPECT_NEAR(p.y, area.y, 0.01f);
      EXPECT_NEAR(p.x, 640, 1.0f);
    } else if (where == "top") {
      EXPECT_NEAR(p.y, area.y + area.w, 0.01f);
    }
    engine.Destroy(&m.GetGameObject());
    engine.Frame();
  }
}

TEST_F(NavigatorTest, EdgeBadgesStayInsideTheSafeArea) {
  // A notch on the left and a home bar at the bottom.
  engine.App().SetSafeArea(pt::Rect{90, 40, 1130, 680});
  // The inset is 16 + 32 + 34 = 82 on each checked side: a safe area from 90 to 1220 across leaves
  // 172 to 1138, and the bottom edge rises from 40 to 122.
  const pt::Vec4 area = Area();
  EXPECT_FLOAT_EQ(area.x, 90 + 16 + 32 + 34);
  EXPECT_FLOAT_EQ(area.y, 40 + 16 + 32 + 34);
  EXPECT_FLOAT_EQ(area.x + area.z, 90 + 1130 - 16 - 32 - 34);
  pt::NavigationMarker& left = Marker(Vec3(-200, 0, 10), "Left");
  pt::NavigationMarker& back = Marker(Vec3(0, 0, -50), "Back");
  // In view on the screen but in the notch: it is pulled in to the area's border.
  pt::NavigationMarker& notch = Marker(Vec3(-25.5f, 0, 30), "Notch");
  engine.Frame();
  EXPECT_NEAR(left.screenPosition.x, area.x, 0.01f);
  EXPECT_NEAR(back.screenPosition.y, area.y, 0.01f);
  // The bare projection falls left of the area, so the badge at area.x shows that it was pulled
  // in.
  EXPECT_LT(camera->WorldToScreenPoint(notch.TargetPoint()).x, area.x);
  EXPECT_TRUE(notch.atEdge);
  EXPECT_NEAR(notch.screenPosition.x, area.x, 0.01f);
}

TEST_F(NavigatorTest, BadgesShowTheDistanceAnArrowAtTheEdgeAndHideUpClose) {
  pt::NavigationMarker& ahead = Marker(Vec3(0, 0, 29.4f), "Ahead");  // 24.4 m from the dog
  pt::NavigationMarker& side = Marker(Vec3(90, 0, 5), "Side");
  engine.Frame();
  auto badges = ShownBadges();
  ASSERT_EQ(badges.size(), 2u);
  auto text = [](pt::GameObject* badge) {
    return badge->GetTransform()
        .Find("Distance/Text")
        ->GetGameObject()
        .GetComponent<pt::Text>()
        ->text;
  };
  auto arrowShown = [](pt::GameObject* badge) {
    return badge->GetTransform().Find("Arrow")->GetGameObject().ActiveSelf();
  };
  EXPECT_EQ(text(badges[0]), "24 m");
  EXPECT_FALSE(arrowShown(badges[0]));
  EXPECT_TRUE(badges[0]->GetTransform().Find("Label")->GetGameObject().ActiveSelf());
  EXPECT_EQ(text(badges[1]), "90 m");
  EXPECT_TRUE(arrowShown(badges[1]));
  // The arrow is a solid head pointing the way (right here): opaque towards its tip's side,
  // clear in the corners.
  auto* arrow = badges[1]->GetTransform().Find("Arrow")->GetGameObject().GetComponent<pt::Image>();
  ASSERT_TRUE(arrow->sprite && arrow->sprite->picture);
  const pt::Picture& pic = *arrow->sprite->picture;
  auto alpha = [&](int x, int y) { return pic.rgba[(y * pic.width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(pic.width / 2, pic.height / 2), 255);
  EXPECT_EQ(alpha(pic.width / 2 + 12, pic.height / 2), 255);
  EXPECT_EQ(alpha(pic.width / 2 - 16, pic.height / 2), 0);
  EXPECT_EQ(alpha(1, 1), 0);
  // The badge sits where the marker says, in canvas units (scale 1 on this screen).
  EXPECT_EQ(pt::RectTransform::Of(*badges[0])->anchoredPosition, ahead.screenPosition);

  // Within its minimum distance a marker hides; a disabled one is gone altogether.
  ahead.minDistance = 30;
  side.Hide();
  // Ahead is 24.4 m from the dog, under its new minimum of 30, and Side is off. This frame must
  // clear the flags set by the last one as well as the badges.
  engine.Frame();
  EXPECT_TRUE(ShownBadges().empty());
  EXPECT_FALSE(ahead.onScreen || ahead.atEdge);
  EXPECT_FALSE(side.onScreen || side.atEdge);
  side.Show();
  engine.Frame();
  EXPECT_EQ(ShownBadges().size(), 1u);
  EXPECT_TRUE(side.atEdge);
}

TEST_F(NavigatorTest, TheReserveAtTheBottomKeepsBadgesAboveTheControls) {
  navigator->bottomReserve = 270;
  const pt::Vec4 area = Area();
  // The reserve comes below the same inset of 82: 270 + 82 = 352.
  EXPECT_FLOAT_EQ(area.y, 270 + 16 + 32 + 34);
  pt::NavigationMarker& back = Marker(Vec3(0, 0, -50), "Back");
  pt::NavigationMarker& low = Marker(Vec3(80, -60, 20), "Low right");
  engine.Frame();
  EXPECT_NEAR(back.screenPosition.y, area.y, 0.01f);
  EXPECT_GE(low.screenPosition.y, area.y - 0.01f);
}

TEST_F(NavigatorTest, WithoutACameraNothingIsPlaced) {
  pt::NavigationMarker& m = Marker(Vec3(0, 0, 30));
  // The navigator keeps the camera's object; just the component is switched off.
  camera->SetEnabled(false);
  engine.Frame();
  EXPECT_FALSE(m.onScreen || m.atEdge);
  EXPECT_TRUE(ShownBadges().empty());
}

}  // namespace
