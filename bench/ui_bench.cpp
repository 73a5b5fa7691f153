// UI costs per frame, each against the plain alternative measured in the same run:
//  - laying out and drawing a list screen (a scroll view with a grid of 60 cells, each a
//    picture box and a label) through scene objects, against the same cell rects computed
//    with the layout arithmetic alone into a flat draw list;
//  - drawing a label whose layout is cached, against laying the same text out every frame and
//    emitting the same draw quads;
//  - the input device's frame (on-screen controls, keys, gamepad, script), against reading the
//    same keys straight from the engine's input.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/image/FontAtlas.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UISystem.h"
#include "packages/input_device/InputDevice.h"
#include "packages/input_device/TouchPad.h"

namespace pt {
namespace {

constexpr int kCells = 60;
const Vec2 kCell{180, 180};
const Vec2 kSpacing{16, 16};
constexpr int kColumns = 5;

EngineConfig BenchConfig() {
  EngineConfig c;
  c.headless = true;
  return c;
}

RectTransform* AddRect(Engine& e, const std::string& name, Transform* parent) {
  GameObject* o = e.CreateObject(name, parent);
  return o->AddComponent<RectTransform>();
}

// The list screen: canvas, scroll view, masked viewport, content with a grid and a fitter.
GameObject* BuildList(Engine& e) {
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = theme::kReferenceResolution;
  RectTransform* view = AddRect(e, "Scroll View", &canvas->GetTransform());
  view->Stretch(Vec2(40), Vec2(-40));
  view->GetGameObject().AddComponent<Image>()->color = theme::kPanel;
  auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
  view->GetGameObject().AddComponent<RectMask2D>();
  RectTransform* content = AddRect(e, "Content", &view->GetTransform());
  content->anchorMin = Vec2(0, 1);
  content->anchorMax = Vec2(1, 1);
  content->pivot = Vec2(0.5f, 1);
  content->sizeDelta = Vec2(0);
  auto* grid = content->GetGameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = kCell;
  grid->spacing = kSpacing;
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = kColumns;
  content->GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  scroll->horizontal = false;
  for (int i = 0; i < kCells; ++i) {
    RectTransform* cell = AddRect(e, "Cell" + std::to_string(i), &content->GetTransform());
    auto* img = cell->GetGameObject().AddComponent<Image>();
    img->color = theme::kAccent;
    img->cornerRadius = theme::kCornerRadius;
    RectTransform* label = AddRect(e, "Label", &cell->GetTransform());
    label->Stretch();
    auto* text = label->GetGameObject().AddComponent<Text>();
    text->text = "Dog " + std::to_string(i);
    text->alignment = TextAnchor::LowerCenter;
  }
  return canvas;
}

void BM_ListScreen_Scene(benchmark::State& state) {
  Engine engine(BenchConfig());
  BuildList(engine);
  UISystem& ui = engine.GetService<UISystem>();
  ui.Layout();
  for (auto _ : state) {
    ui.Layout();
    benchmark::DoNotOptimize(ui.Drawn().data());
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ListScreen_Scene);

// The same cells with the arithmetic alone: grid offsets, one rect per cell, one box per cell
// and the cached glyphs of its label copied into a flat list.
void BM_ListScreen_Plain(benchmark::State& state) {
  Engine engine(BenchConfig());
  FontAtlas* atlas = engine.GetService<FontLibrary>().Get(theme::kFont, theme::kBody);
  std::vector<TextLayout> labels;
  for (int i = 0; i < kCells; ++i)
    labels.push_back(atlas->Layout("Dog " + std::to_string(i), TextLayoutOptions{}));
  ui::GridSettings g;
  g.cellSize = kCell;
  g.spacing = kSpacing;
  g.constraint = ui::GridConstraint::FixedColumnCount;
  g.constraintCount = kColumns;
  const Vec2 view(1200, 640);
  std::vector<Draw2DItem> out;
  for (auto _ : state) {
    out.clear();
    Vec2 size = ui::GridPreferredSize(g, view, kCells);
    std::vector<Vec2> cells = ui::GridCellOffsets(g, Vec2(view.x, size.y), kCells);
    for (int i = 0; i < kCells; ++i) {
      Draw2DItem box;
      box.box = {40 + cells[i].x, 680 - cells[i].y - kCell.y, kCell.x, kCell.y};
      box.color = theme::kAccent;
      box.radius = theme::kCornerRadius;
      out.push_back(box);
      for (const PlacedGlyph& glyph : labels[i].glyphs) {
        Draw2DItem item;
        item.kind = Draw2DItem::Kind::Picture;
        item.box = {box.box.x + glyph.x0, box.box.y + glyph.y0, glyph.x1 - glyph.x0,
                    glyph.y1 - glyph.y0};
        item.uv = Vec4(glyph.u0, glyph.v0, glyph.u1, glyph.v1);
        out.push_back(item);
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ListScreen_Plain);

const char* const kParagraph =
    "Your dog can dig, swim, chase pigeons and sleep in the sun. Collect coins from quests, "
    "buy new friends in the store and visit every corner of the town.";

// A wrapped paragraph drawn every frame: the label keeps its layout between frames.
void BM_Label_Cached(benchmark::State& state) {
  Engine engine(BenchConfig());
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  RectTransform* rt = AddRect(engine, "Label", &canvas->GetTransform());
  rt->sizeDelta = Vec2(600, 300);
  auto* text = rt->GetGameObject().AddComponent<Text>();
  text->text = kParagraph;
  UIDrawContext ctx;
  ui::Box box{Vec2(100), Vec2(600, 300)};
  UIDrawList out;
  for (auto _ : state) {
    out.clear();
    text->Populate(out, box, ctx);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Label_Cached);

void BM_Label_LayoutEveryFrame(benchmark::State& state) {
  Engine engine(BenchConfig());
  FontAtlas* atlas = engine.GetService<FontLibrary>().Get(theme::kFont, theme::kBody);
  TextLayoutOptions opt;
  opt.maxWidth = 600;
  // The same draw quads as the label emits, from a layout made anew every frame.
  PictureRef picture = atlas->GetPicture();
  UIDrawList out;
  for (auto _ : state) {
    TextLayout layout = atlas->Layout(kParagraph, opt);
    out.clear();
    for (const PlacedGlyph& g : layout.glyphs) {
      Draw2DItem item;
      item.kind = Draw2DItem::Kind::Picture;
      item.picture = picture;
      item.alphaOnly = true;
      item.color = Vec4(1);
      item.box = {100 + g.x0, 400 + g.y0, g.x1 - g.x0, g.y1 - g.y0};
      item.uv = Vec4(g.u0, g.v0, g.u1, g.v1);
      out.push_back(std::move(item));
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Label_LayoutEveryFrame);

// One input phase of the device with the touch pad on screen and a key held.
void BM_InputDevice_Poll(benchmark::State& state) {
  Engine engine(BenchConfig());
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  engine.CreateObject("TouchPadPanel", &canvas->GetTransform())->AddComponent<TouchPad>();
  InputDevice& device = InputDevice::Active(engine);
  engine.GetService<UISystem>().Layout();
  engine.GetService<Input>().SetKey(Key::W, true);
  engine.GetService<Input>().Commit(1.0 / 30);
  for (auto _ : state) {
    device.Poll();
    benchmark::DoNotOptimize(device.LeftStick());
  }
}
BENCHMARK(BM_InputDevice_Poll);

// The plain alternative: the same keys read from the engine's input.
void BM_InputDevice_RawKeys(benchmark::State& state) {
  Engine engine(BenchConfig());
  Input& input = engine.GetService<Input>();
  input.SetKey(Key::W, true);
  input.Commit(1.0 / 30);
  const Key keys[] = {Key::W,    Key::A,     Key::S,     Key::D, Key::Up, Key::Down,
                      Key::Left, Key::Right, Key::Space, Key::J, Key::K,  Key::L};
  for (auto _ : state) {
    int held = 0;
    for (Key k : keys) held += input.GetKey(k) ? 1 : 0;
    benchmark::DoNotOptimize(held);
  }
}
BENCHMARK(BM_InputDevice_RawKeys);

}  // namespace
}  // namespace pt
