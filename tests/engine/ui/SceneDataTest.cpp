/*
 * Builds UI from scene data and from code, then checks what the running engine makes of it. The
 * first test parses a JSON menu, lets a scripted click press its button and follows the bound
 * events from the button to a slider and a toggle, and from the slider on to an image. The second
 * puts a canvas in the 3D world and asks the UI system which graphic lies at the screen's centre,
 * with the canvas in front of the camera and then behind it.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UITestSupport.h"

namespace pt {
namespace {

// A screen as a designer writes it: events bound by method name, with and without a fixed
// argument, across components of the same file.
constexpr const char* kMenu = R"({"object": {"name": "Menu", "components": [
  {"type": "RectTransform"},
  {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 2}},
  {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                      "matchWidthOrHeight": 0.5}}],
  "children": [
   {"name": "Panel", "components": [
     {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "sizeDelta": [0, 0]}}],
    "children": [
     {"name": "PlayButton", "components": [
       {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100],
                                            "sizeDelta": [280, 96]}},
       {"type": "Image", "fields": {"color": "#FF8A3D", "cornerRadius": 18}},
       {"type": "Button", "fields": {"onClick": [
         {"target": {"ref": "volume"}, "component": "Slider", "method": "SetValue", "arg": 0.5},
         {"target": {"ref": "music"}, "component": "Toggle", "method": "SetIsOn", "arg": false},
         {"target": {"ref": "volume"}, "component": "Slider", "method": "NoSuchMethod"}]}}]},
     {"id": "volume", "name": "Volume", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [400, 40]}},
       {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1,
         "onValueChanged": [{"target": {"ref": "bar"}, "component": "Image",
                             "method": "SetFillAmount"}]}}]},
     {"id": "bar", "name": "Bar", "components": [
       {"type": "RectTransform", "fields": {"anchoredPosition": [0, 100],
                                            "sizeDelta": [400, 30]}},
       {"type": "Image", "fields": {"type": 3, "fillMethod": 0, "fillAmount": 1}}]},
     {"id": "music", "name": "Music", "components": [
       {"type": "RectTransform", "fields": {"anchoredPosition": [300, 0]}},
       {"type": "Image"},
       {"type": "Toggle", "fields": {"isOn": true}}]},
     {"name": "Title", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                            "pivot": [0.5, 1], "sizeDelta": [0, 80]}},
       {"type": "Text", "fields": {"text": "Pawtown \u00e9t\u00e9", "fontSize": 44,
                                   "alignment": 1}}]}]}]}})";

// The click runs three bindings. SetValue with the fixed argument 0.5 moves the slider from 1,
// which raises its own event; that binding has no argument, so the bar receives the slider's new
// value. SetIsOn turns the toggle off, and the last entry names a method that does not exist. The
// button's references point at objects further down the JSON, so loading must cope with ids that
// come later.
TEST(UISceneData, BoundEventsCallMethodsByNameFromAScriptedClick) {
  test::UIFixture f;
  test::LogCapture log;
  SceneLoader loader(f.engine);
  GameObject* menu =
      loader.BuildTemplate(nlohmann::json::parse(kMenu), "Menu.json", nullptr, nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  auto* slider = f.engine.FindObject("Menu/Panel/Volume")->GetComponent<Slider>();
  auto* bar = f.engine.FindObject("Menu/Panel/Bar")->GetComponent<Image>();
  auto* music = f.engine.FindObject("Menu/Panel/Music")->GetComponent<Toggle>();
  auto* title = f.engine.FindObject("Menu/Panel/Title")->GetComponent<Text>();
  ASSERT_TRUE(slider && bar && music && title);
  // The JSON stores the enum as a number: alignment 1 is UpperCenter.
  EXPECT_EQ(title->alignment, TextAnchor::UpperCenter);

  // The path starts at the menu's root object, as the names given to FindObject do. The click is
  // due in frame 2, hence the two frames run below before the results are read.
  f.engine.GetService<InputScript>().LoadText(
      "{\"frame\": 2, \"click\": \"Menu/Panel/PlayButton\"}\n", "menu.jsonl");
  f.engine.RunFrames(2);
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f);  // the slider's event passed its value on
  EXPECT_FALSE(music->IsOn());
  // The bad entry is reported by name and the good ones still ran.
  EXPECT_TRUE(log.Contains("NoSuchMethod"));

  // The title sits at the top of the 1280x720 screen, centred, in glyphs.
  f.engine.Frame();
  ui::Box titleBox = title->Rect()->WorldBox();
  // The screen equals the scaler's reference resolution, so one canvas unit is one pixel. With
  // both vertical anchors and the pivot at the top, a height of 80 spans 640 to 720.
  EXPECT_NEAR(titleBox.Max().y, 720, 0.01f);
  EXPECT_NEAR(titleBox.size.y, 80, 0.01f);
}

TEST(UISceneData, WorldSpaceCanvasIsDrawnThroughTheMainCamera) {
  test::UIFixture f;
  GameObject* cam = f.engine.CreateObject("Main Camera");
  // Nothing here hands the camera to the canvas; the tag is what marks it as the main one.
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->GetTransform().SetPosition(Vec3(0, 0, -10));

  GameObject* bar = f.engine.CreateObject("Bar");
  auto* rt = bar->AddComponent<RectTransform>();
  // World units, not pixels: the canvas is its own root in world space, so the box checked below
  // keeps this size whatever the screen resolution.
  rt->sizeDelta = Vec2(2, 0.5f);
  bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  bar->AddComponent<Image>();
  f.Frame();
  UISystem& ui = f.engine.GetService<UISystem>();
  // In front of the camera: a box around the screen's centre, hit by a tap there.
  Graphic* hit = ui.RaycastTop(f.Centre());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(&hit->GetGameObject(), bar);
  ui::Box box = bar->GetComponent<RectTransform>()->WorldBox();
  EXPECT_EQ(box.size, Vec2(2, 0.5f));
  // Behind the camera it is not drawn.
  bar->GetTransform().SetPosition(Vec3(0, 0, -20));
  f.Frame();
  EXPECT_EQ(ui.RaycastTop(f.Centre()), nullptr);
}

}  // namespace
}  // namespace pt
