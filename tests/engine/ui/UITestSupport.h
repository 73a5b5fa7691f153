#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestSupport.h"

namespace pt::test {

// A headless engine with one screen-space canvas of 1280x720 pixels and helpers to build
// widgets and to tap and drag with the mouse.
class UIFixture {
 public:
  explicit UIFixture(int width = 1280, int height = 720) : engine(Config(width, height)) {
    canvasObject = engine.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
  }

  static EngineConfig Config(int width, int height) {
    EngineConfig c = HeadlessConfig();
    c.screenWidth = width;
    c.screenHeight = height;
    return c;
  }

  RectTransform* AddRect(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                         Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject* o = engine.CreateObject(name, parent ? parent : &canvasObject->GetTransform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
  }
  // A centred box with an image (and so a raycast target).
  Image* AddBox(const std::string& name, Transform* parent, Vec2 position, Vec2 size) {
    RectTransform* rt = AddRect(name, parent, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), position, size);
    return rt->GetGameObject().AddComponent<Image>();
  }
  Button* AddButton(const std::string& name, Transform* parent, Vec2 position, Vec2 size,
                    int* clicks) {
    Image* img = AddBox(name, parent, position, size);
    auto* b = img->GetGameObject().AddComponent<Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  Input& GetInput() { return engine.GetService<Input>(); }
  // Screen point of a position given from the screen centre.
  Vec2 Centre(Vec2 offset = Vec2(0)) {
    return Vec2(engine.App().ScreenWidth(), engine.App().ScreenHeight()) * 0.5f + offset;
  }
  void Frame() { engine.Frame(); }
  void MouseTo(Vec2 p) {
    GetInput().SetMousePosition(p);
    Frame();
  }
  void Press(Vec2 p) {
    GetInput().SetMousePosition(p);
    GetInput().SetMouseButton(0, true);
    Frame();
  }
  void Release() {
    GetInput().SetMouseButton(0, false);
    Frame();
  }
  void Tap(Vec2 p) {
    Press(p);
    Release();
  }
  // Presses at `from`, moves to `to` in `steps` frames, releases there.
  void Drag(Vec2 from, Vec2 to, int steps = 5) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MouseTo(glm::mix(from, to, float(i) / steps));
    Release();
  }

  Engine engine;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace pt::test
