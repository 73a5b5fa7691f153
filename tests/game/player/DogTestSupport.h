#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/player/Player.h"
#include "game/player/PlayerHud.h"
#include "game/player/PlayerMoveController.h"
#include "game/state/PlayerPrefsKey.h"
#include "packages/input_device/InputDevice.h"
#include "tests/support/TestSupport.h"

namespace pt::test {

// A HUD that writes down what the dog tells it.
class RecordingHud : public PlayerHud {
 public:
  static void Reflect(TypeBuilder<RecordingHud>&) {}
  struct Data {
    std::string name;
    float value, max;
  };
  std::vector<Data> data;
  int tips = 0, deaths = 0, binds = 0, coins = 0, vegButtonCalls = 0;
  bool vegButtonShown = false;
  Component* questJournal = nullptr;
  Component* questGiver = nullptr;
  PlayerMoveController* player = nullptr;

  void Awake() override { main = this; }
  std::function<void()> onData;  // called at each UpdateData, after it is written down
  void UpdateData(const std::string& name, float value, float max) override {
    data.push_back({name, value, max});
    if (onData) onData();
  }
  void ShowLevelUpTips() override { ++tips; }
  void PlayerDeath() override { ++deaths; }
  void BindPlayer(Component* journal, Component* giver, PlayerMoveController* p) override {
    ++binds;
    questJournal = journal;
    questGiver = giver;
    player = p;
  }
  void AddCoins(int value) override { coins += value; }
  void SetVegBuyButton(bool value, int, VegetableItem*) override {
    ++vegButtonCalls;
    vegButtonShown = value;
  }
  const Data* Last(const std::string& name) const {
    for (auto it = data.rbegin(); it != data.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
};

// A small headless world for the dog: flat ground on layer 0 and the layers world items sit on.
// The stick and buttons are fed the way the input script feeds the input device.
class DogWorld : public ::testing::Test {
 protected:
  DogWorld() {
    PlayerPrefsKey::ResetRunTimeFields();
    // The item layers the dog's contacts look for, after the project's own where it lacks them.
    Json settings = engine.GetSettings().Raw();
    for (const char* layer :
         {"Firehydrant", "Reward", "Lamp", "Obstacle", "FracturedObject", "Water", "Boat"})
      if (engine.GetSettings().LayerIndex(layer) < 0) settings["layers"].push_back(layer);
    engine.GetSettings().LoadFromJson(settings);
  }
  ~DogWorld() override {
    PlayerPrefsKey::ResetRunTimeFields();
    PlayerHud::main.Reset();
  }

  // A static box whose top face is at `top` (centred on x, z).
  GameObject* Block(const std::string& name, const Vec3& centre, const Vec3& size,
                    const std::string& layer = "Default", bool trigger = false) {
    GameObject* g = engine.CreateObject(name);
    g->SetLayer(LayerMask::NameToLayer(layer));
    g->GetTransform().SetPosition(centre);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return g;
  }
  GameObject* Ground() { return Block("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200)); }

  // The real dog template, standing at `position`.
  GameObject* Dog(const Vec3& position = Vec3(0)) {
    GameObject* dog = engine.Instantiate("OutDoor/Animal");
    EXPECT_NE(dog, nullptr);
    dog->GetTransform().SetPosition(position);
    move = dog->GetComponent<PlayerMoveController>();
    return dog;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  void Stick(const Vec2& s) { Device().SetScriptStick(s); }
  // Presses action button `b` for a frame and lets go of it in the next one.
  void Release(int b) {
    Device().SetScriptButton(b, true);
    Frames(1);
    Device().SetScriptButton(b, false);
    Frames(1);
  }
  InputDevice& Device() { return InputDevice::Active(engine); }
  Animator& Anim() { return *move->GetComponent<Animator>(); }

  Engine engine{HeadlessConfig()};
  PlayerMoveController* move = nullptr;
};

}  // namespace pt::test
