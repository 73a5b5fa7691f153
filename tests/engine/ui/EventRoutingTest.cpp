#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/input/InputScript.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UITestSupport.h"

namespace pt {
namespace {

TEST(EventRouting, TapReachesOnlyTheTopmostButton) {
  test::UIFixture f;
  int below = 0, above = 0, other = 0;
  Button* lower = f.AddButton("Lower", nullptr, Vec2(0), Vec2(200, 100), &below);
  f.AddButton("Upper", nullptr, Vec2(50, 0), Vec2(200, 100), &above);  // later sibling: on top
  f.AddButton("Other", nullptr, Vec2(400, 0), Vec2(100, 100), &other);
  f.Frame();
  f.Tap(f.Centre(Vec2(0, 0)));  // inside both
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  f.Tap(f.Centre(Vec2(-80, 0)));  // only the lower one
  EXPECT_EQ(below, 1);
  // Pressing on one button and releasing on another clicks neither.
  f.Press(f.Centre(Vec2(-80, 0)));
  f.MouseTo(f.Centre(Vec2(400, 0)));
  f.Release();
  EXPECT_EQ(below, 1);
  EXPECT_EQ(other, 0);
  // A label on top of a button passes the click on to the button below it in the hierarchy.
  f.AddBox("Label", &lower->GetTransform(), Vec2(-30, 0), Vec2(20, 40));
  f.Frame();
  f.Tap(f.Centre(Vec2(-80, 0)));
  EXPECT_EQ(below, 2);
}

TEST(EventRouting, APressFindsAWidgetWhereItIsNowThoughNoFrameHasDrawnItThere) {
  test::UIFixture f;
  int clicks = 0;
  Button* button = f.AddButton("Button", nullptr, Vec2(0), Vec2(100, 100), &clicks);
  f.Frame();
  f.Frame();  // nothing pressed or moved: the pointers use the last pass's boxes
  // Moved, and tapped at its new place at once.
  button->GetComponent<RectTransform>()->anchoredPosition = Vec2(400, 0);
  f.Tap(f.Centre(Vec2(400, 0)));
  EXPECT_EQ(clicks, 1);
  // A canvas shown again under a still mouse is laid out before the pointer looks: the
  // button is entered in the frame it comes back.
  EventSystem& events = f.engine.GetService<EventSystem>();
  f.MouseTo(f.Centre(Vec2(200, 0)));
  f.canvasObject->SetActive(false);
  f.Frame();
  EXPECT_EQ(events.HoveredObject(), nullptr);
  button->GetComponent<RectTransform>()->anchoredPosition = Vec2(200, 0);
  f.canvasObject->SetActive(true);
  f.Frame();
  EXPECT_EQ(events.HoveredObject(), &button->GetGameObject());
}

TEST(EventRouting, InactivePanelsGroupsAndSortingDecideTheTarget) {
  test::UIFixture f;
  int back = 0, front = 0;
  f.AddButton("Back", nullptr, Vec2(0), Vec2(300, 300), &back);
  RectTransform* panel =
      f.AddRect("Panel", nullptr, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  panel->GetGameObject().AddComponent<Image>()->color = theme::kScrim;
  Button* frontButton =
      f.AddButton("Front", &panel->GetTransform(), Vec2(0), Vec2(100, 100), &front);
  f.Frame();

  f.Tap(f.Centre());
  EXPECT_EQ(front, 1);
  f.Tap(f.Centre(Vec2(120, 0)));  // the full-screen panel catches it: nothing clicked
  EXPECT_EQ(back, 0);

  panel->GetGameObject().SetActive(false);
  f.Tap(f.Centre());
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 1);

  panel->GetGameObject().SetActive(true);
  auto* group = panel->GetGameObject().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  f.Tap(f.Centre());
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 2);

  group->blocksRaycasts = true;
  group->interactable = false;
  f.Tap(f.Centre());
  EXPECT_EQ(front, 1);  // hit but not interactable
  EXPECT_EQ(back, 2);
  EXPECT_FALSE(frontButton->IsInteractable());
  group->interactable = true;

  // A canvas sorted above wins over the first one, whatever the creation order.
  GameObject* topCanvas = f.engine.CreateObject("Top");
  topCanvas->AddComponent<RectTransform>();
  topCanvas->AddComponent<Canvas>()->sortingOrder = 10;
  int top = 0;
  f.AddButton("TopButton", &topCanvas->GetTransform(), Vec2(0), Vec2(50, 50), &top);
  f.Frame();
  f.Tap(f.Centre());
  EXPECT_EQ(top, 1);
  EXPECT_EQ(front, 1);
}

TEST(EventRouting, NestedCanvasSortsOnItsOwnOnlyWithOverride) {
  test::UIFixture f;  // root canvas at sorting order 0
  GameObject* nested = f.engine.CreateObject("Nested", &f.canvasObject->GetTransform());
  nested->AddComponent<RectTransform>()->Stretch();
  Canvas* inner = nested->AddComponent<Canvas>();
  inner->sortingOrder = 10;
  int innerClicks = 0, middleClicks = 0;
  f.AddButton("Inner", &nested->GetTransform(), Vec2(0), Vec2(100, 100), &innerClicks);
  GameObject* middle = f.engine.CreateObject("Middle");
  middle->AddComponent<RectTransform>();
  middle->AddComponent<Canvas>()->sortingOrder = 5;
  f.AddButton("MiddleButton", &middle->GetTransform(), Vec2(0), Vec2(100, 100), &middleClicks);
  f.Frame();
  // Without the override the nested canvas draws with its root, below the middle one.
  EXPECT_EQ(inner->EffectiveSortingOrder(), 0);
  f.Tap(f.Centre());
  EXPECT_EQ(middleClicks, 1);
  EXPECT_EQ(innerClicks, 0);
  inner->overrideSorting = true;
  EXPECT_EQ(inner->EffectiveSortingOrder(), 10);
  f.Tap(f.Centre());
  EXPECT_EQ(innerClicks, 1);
  EXPECT_EQ(middleClicks, 1);
}

TEST(EventRouting, PointerOverUI) {
  test::UIFixture f;
  Image* box = f.AddBox("Box", nullptr, Vec2(0), Vec2(100, 100));
  Image* ghost = f.AddBox("Ghost", nullptr, Vec2(300, 0), Vec2(100, 100));
  ghost->raycastTarget = false;
  EventSystem& events = f.engine.GetService<EventSystem>();
  struct Case {
    Vec2 at;
    bool over;
  };
  const Case cases[] = {{f.Centre(), true},
                        {f.Centre(Vec2(49, 49)), true},
                        {f.Centre(Vec2(60, 0)), false},
                        {f.Centre(Vec2(300, 0)), false}};
  for (const Case& c : cases) {
    f.MouseTo(c.at);
    EXPECT_EQ(events.IsPointerOverGameObject(), c.over) << c.at.x << "," << c.at.y;
    EXPECT_EQ(events.IsPointerOverUI(), c.over);
  }
  // A finger counts too.
  f.MouseTo(Vec2(5, 5));
  f.GetInput().SetTouchScreenPresent(true);
  f.GetInput().FeedTouch(3, f.Centre(), TouchPhase::Began);
  f.Frame();
  EXPECT_TRUE(events.IsPointerOverGameObject(3));
  EXPECT_TRUE(events.IsPointerOverUI());
  box->GetGameObject().SetActive(false);
  f.Frame();
  EXPECT_FALSE(events.IsPointerOverUI());
}

TEST(EventRouting, TouchTapsAButton) {
  test::UIFixture f;
  int clicks = 0;
  f.AddButton("B", nullptr, Vec2(0), Vec2(120, 120), &clicks);
  f.GetInput().SetTouchScreenPresent(true);
  f.Frame();
  f.GetInput().FeedTouch(1, f.Centre(), TouchPhase::Began);
  f.Frame();
  f.GetInput().FeedTouch(1, f.Centre(Vec2(2, 0)), TouchPhase::Ended);
  f.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST(EventRouting, ButtonTintFollowsHoverPressAndDisable) {
  test::UIFixture f;
  Button* b = f.AddButton("B", nullptr, Vec2(0), Vec2(100, 100), nullptr);
  Graphic* g = b->GetComponent<Graphic>();
  f.MouseTo(Vec2(5, 5));
  EXPECT_EQ(g->Tint(), b->normalColor);
  f.MouseTo(f.Centre());
  EXPECT_EQ(g->Tint(), b->highlightedColor);
  f.Press(f.Centre());
  EXPECT_EQ(g->Tint(), b->pressedColor);
  f.Release();
  b->interactable = false;
  f.Frame();
  EXPECT_EQ(g->Tint(), b->disabledColor);
}

TEST(Toggle, TapFlipsAndNotifies) {
  test::UIFixture f;
  Image* img = f.AddBox("T", nullptr, Vec2(0), Vec2(100, 100));
  auto* toggle = img->GetGameObject().AddComponent<Toggle>();
  Image* check = f.AddBox("Check", &img->GetTransform(), Vec2(0), Vec2(40, 40));
  toggle->graphic = check;
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  f.Tap(f.Centre());
  f.Tap(f.Centre());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  toggle->SetIsOn(false);
  f.Frame();
  EXPECT_FALSE(check->IsEnabled());
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(seen.size(), 3u);
}

// A 400-wide slider with its fill and handle in areas that span it.
struct SliderRig {
  explicit SliderRig(test::UIFixture& f) {
    Image* bg = f.AddBox("Slider", nullptr, Vec2(0), Vec2(400, 40));
    slider = bg->GetGameObject().AddComponent<Slider>();
    RectTransform* fillArea =
        f.AddRect("Fill Area", &bg->GetTransform(), Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    fill = f.AddRect("Fill", &fillArea->GetTransform(), Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0),
                     Vec2(0));
    RectTransform* handleArea = f.AddRect("Handle Area", &bg->GetTransform(), Vec2(0), Vec2(1),
                                          Vec2(0.5f), Vec2(0), Vec2(0));
    handle = f.AddRect("Handle", &handleArea->GetTransform(), Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0),
                       Vec2(30, 0));
    handle->GetGameObject().AddComponent<Image>();
    slider->fillRect = fill;
    slider->handleRect = handle;
  }
  Slider* slider;
  RectTransform* fill;
  RectTransform* handle;
};

TEST(Slider, DragSetsTheValueAndListenersHearIt) {
  test::UIFixture f;
  SliderRig rig(f);
  Slider* s = rig.slider;
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  f.Frame();
  const float left = f.Centre().x - 200;
  // Press at a quarter, drag to three quarters (the handle is under the finger at the end).
  f.Drag(Vec2(left + 100, f.Centre().y), Vec2(left + 300, f.Centre().y), 4);
  EXPECT_NEAR(s->value, 0.75f, 1e-3f);
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.front(), 0.25f, 1e-3f);
  EXPECT_NEAR(heard.back(), 0.75f, 1e-3f);
  f.Frame();
  EXPECT_NEAR(rig.fill->WorldBox().size.x, 300, 0.5f);
  EXPECT_NEAR(rig.handle->WorldBox().Center().x, left + 300, 0.5f);

  // Whole numbers and a range: past the end clamps to the maximum.
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  heard.clear();
  f.Drag(Vec2(left + 10, f.Centre().y), Vec2(left + 500, f.Centre().y), 3);
  EXPECT_EQ(s->value, 10);
  for (float v : heard) EXPECT_EQ(v, std::round(v));
  // Setting the same value again raises nothing.
  heard.clear();
  s->SetValue(10.2f);
  EXPECT_TRUE(heard.empty());
}

// A vertical list: a 300x200 view with 600-high content anchored at its top.
struct ScrollRig {
  explicit ScrollRig(test::UIFixture& f) {
    Image* bg = f.AddBox("Scroll View", nullptr, Vec2(0), Vec2(300, 200));
    scroll = bg->GetGameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    content = f.AddRect("Content", &bg->GetTransform(), Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1),
                        Vec2(0), Vec2(0, 600));
    scroll->content = content;
    f.AddButton("Item", &content->GetTransform(), Vec2(0), Vec2(100, 100), &itemClicks);
  }
  ScrollRect* scroll;
  RectTransform* content;
  int itemClicks = 0;
};

TEST(ScrollRect, NormalizedPositionFollowsTheContent) {
  test::UIFixture f;
  ScrollRig rig(f);
  std::vector<Vec2> heard;
  rig.scroll->onValueChanged.AddListener([&](Vec2 v) { heard.push_back(v); });
  f.Frame();
  EXPECT_NEAR(rig.scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // at the top
  struct Case {
    float contentY, want;
  };
  for (Case c : {Case{200, 0.5f}, Case{400, 0.0f}, Case{100, 0.75f}}) {
    rig.content->SetAnchoredPosition(Vec2(0, c.contentY));
    f.Frame();
    EXPECT_NEAR(rig.scroll->VerticalNormalizedPosition(), c.want, 1e-4f) << c.contentY;
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back().y, c.want, 1e-4f);
  }
  size_t count = heard.size();
  f.Frame();
  EXPECT_EQ(heard.size(), count);  // no movement, no report
  rig.scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(rig.content->anchoredPosition.y, 300, 0.01f);
}

TEST(ScrollRect, DragMovesContentCancelsTheClickAndSpringsBack) {
  test::UIFixture f;
  ScrollRig rig(f);
  rig.scroll->inertia = false;
  f.Frame();
  // Drag up by 150 starting on the item: the list scrolls, the item is not clicked.
  f.Drag(f.Centre(), f.Centre(Vec2(0, 150)), 5);
  EXPECT_EQ(rig.itemClicks, 0);
  EXPECT_NEAR(rig.content->anchoredPosition.y, 150, 0.5f);
  EXPECT_NEAR(rig.scroll->VerticalNormalizedPosition(), 0.625f, 1e-3f);
  // Dragging down past the top stretches less than the finger, then springs back to the top.
  f.Drag(f.Centre(), f.Centre(Vec2(0, -300)), 5);
  for (int i = 0; i < 30; ++i) f.Frame();
  EXPECT_NEAR(rig.content->anchoredPosition.y, 0, 0.5f);
  // With clamping, the content never leaves the view.
  rig.scroll->movementType = ScrollRect::MovementType::Clamped;
  f.Press(f.Centre());
  f.MouseTo(f.Centre(Vec2(0, 900)));
  EXPECT_NEAR(rig.content->anchoredPosition.y, 400, 0.5f);
  f.Release();
}

// A paged carousel's view of a scroll view: begin and end of each drag.
class DragWatcher : public Component, public IBeginDragHandler, public IEndDragHandler {
 public:
  static void Reflect(TypeBuilder<DragWatcher>&) {}
  void OnBeginDrag(PointerEventData&) override { log += "begin "; }
  void OnEndDrag(PointerEventData&) override { log += "end "; }
  std::string log;
};
PT_REGISTER_COMPONENT(DragWatcher);

TEST(ScrollRect, BeginAndEndDragReachEveryComponentOnItsObject) {
  test::UIFixture f;
  ScrollRig rig(f);
  auto* watcher = rig.scroll->GetGameObject().AddComponent<DragWatcher>();
  f.Frame();
  f.Drag(f.Centre(), f.Centre(Vec2(0, 120)), 4);  // starts on the item button
  EXPECT_EQ(watcher->log, "begin end ");
  EXPECT_FALSE(rig.scroll->IsDragging());
  f.Tap(f.Centre());  // a tap is no drag
  EXPECT_EQ(watcher->log, "begin end ");
}

TEST(ScrollRect, InertiaGlidesOnAfterRelease) {
  test::UIFixture f;
  ScrollRig rig(f);
  f.Frame();
  f.Drag(f.Centre(), f.Centre(Vec2(0, 100)), 4);
  float atRelease = rig.content->anchoredPosition.y;
  for (int i = 0; i < 5; ++i) f.Frame();
  EXPECT_GT(rig.content->anchoredPosition.y, atRelease + 5);
}

TEST(InputScriptClick, PressesTheButtonAtThePathAndReportsBadPaths) {
  test::UIFixture f;
  int clicks = 0;
  RectTransform* panel =
      f.AddRect("Panel", nullptr, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  f.AddButton("PlayButton", &panel->GetTransform(), Vec2(0), Vec2(100, 100), &clicks);
  f.AddBox("Picture", &panel->GetTransform(), Vec2(300, 0), Vec2(100, 100));
  test::LogCapture log;
  f.engine.GetService<InputScript>().LoadText(
      "{\"frame\": 2, \"click\": \"Canvas/Panel/PlayButton\"}\n"
      "{\"frame\": 3, \"click\": \"Canvas/Panel/Picture\"}\n"
      "{\"frame\": 4, \"click\": \"Canvas/Nowhere\"}\n",
      "clicks.jsonl");
  for (int i = 0; i < 6; ++i) f.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains("clicks.jsonl:2"));
  EXPECT_TRUE(log.Contains("\"Canvas/Panel/Picture\" is not a UI button"));
  EXPECT_TRUE(log.Contains("clicks.jsonl:3"));
}

}  // namespace
}  // namespace pt
