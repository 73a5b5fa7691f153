// The looping scroll list against a plain scroll view holding every item: a list of labels in
// 4 columns scrolled half a row a frame through the engine's frame. The looping list keeps 48
// cells (12 rows, the view shows 9) and its callback writes each moved cell's label; the plain
// view holds one labelled cell per item, all laid out by the grid.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "game/ui/UIScrollLoop.h"

namespace pt {
namespace {

constexpr int kColumns = 4;
const Vec2 kCell{200, 60};
const Vec2 kSpacing{10, 10};
constexpr float kRow = 70;  // cell height and spacing
constexpr int kLoopCells = 48;

EngineConfig BenchConfig() {
  EngineConfig c;
  c.headless = true;
  return c;
}

RectTransform* Rect(Engine& e, const std::string& name, Transform* parent, Vec2 anchorMin,
                    Vec2 anchorMax, Vec2 pivot, Vec2 size) {
  auto* rt = e.CreateObject(name, parent)->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  return rt;
}

// A canvas with a scroll view of 860 x 600 (top-left pivots) and `cells` labelled cells.
RectTransform* BuildList(Engine& e, int cells) {
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  RectTransform* view =
      Rect(e, "List", &canvas->GetTransform(), Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(860, 600));
  auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->inertia = false;
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  RectTransform* viewport =
      Rect(e, "Viewport", &view->GetTransform(), Vec2(0), Vec2(1), Vec2(0, 1), Vec2(0));
  viewport->GetGameObject().AddComponent<RectMask2D>();
  RectTransform* content = Rect(e, "Content", &viewport->GetTransform(), Vec2(0, 1), Vec2(0, 1),
                                Vec2(0, 1), Vec2(860, 0));
  scroll->content = content;
  scroll->viewport = viewport;
  auto* grid = content->GetGameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = kCell;
  grid->spacing = kSpacing;
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = kColumns;
  content->GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < cells; ++i) {
    RectTransform* cell = Rect(e, "Cell" + std::to_string(i), &content->GetTransform(), Vec2(0, 1),
                               Vec2(0, 1), Vec2(0, 1), kCell);
    GameObject* label = e.CreateObject("Label", &cell->GetTransform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = std::to_string(i);
    text->fontSize = theme::kBody;
    text->font = theme::kFont;
  }
  return content;
}

void ScrollLoop_Engine(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  Engine e(BenchConfig());
  RectTransform* content = BuildList(e, kLoopCells);
  auto* loop = content->GetGameObject().AddComponent<UIScrollLoop>();
  loop->minAmount = kLoopCells;
  loop->amount = items;
  loop->updateChildrenCallback = [](int index, Transform& cell) {
    if (Transform* label = cell.Find("Label"))
      label->GetGameObject().GetComponent<Text>()->SetText(std::to_string(index));
  };
  for (int i = 0; i < 3; ++i) e.Frame();
  const int lastStart = items - kLoopCells;
  for (auto _ : state) {
    // Near the end the list starts over from item 0 (one set-up frame).
    if (loop->realIndex >= lastStart + kLoopCells - 1) {
      loop->SetAmount(items);
      e.Frame();
    }
    content->SetAnchoredPosition(content->anchoredPosition + Vec2(0, kRow / 2));
    e.Frame();
  }
  state.counters["realIndex"] = loop->realIndex;
}
BENCHMARK(ScrollLoop_Engine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void ScrollLoop_Plain(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  Engine e(BenchConfig());
  RectTransform* content = BuildList(e, items);
  for (int i = 0; i < 3; ++i) e.Frame();
  const float end = (items / kColumns) * kRow - 600;
  for (auto _ : state) {
    Vec2 p = content->anchoredPosition + Vec2(0, kRow / 2);
    if (p.y > end) p.y = 0;
    content->SetAnchoredPosition(p);
    e.Frame();
  }
}
BENCHMARK(ScrollLoop_Plain)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pt
