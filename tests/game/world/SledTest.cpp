#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/ExploreUI.h"
#include "game/world/SledControl.h"
#include "game/world/VegetableItem.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "tests/game/ui/HudTestSupport.h"
#include "tests/game/world/WorldHud.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class SledTest : public DogWorld {
 protected:
  SledTest() {
    Ground();
    QuestMessages::Of(engine).Subscribe(nullptr, "Market", "",
                                        [this](const QuestMessage&) { ++sent; });
  }
  void UseWorldHud() { hud = engine.CreateObject("HUD")->AddComponent<WorldHud>(); }

  // A sled at (x, 0, 0) with its trigger, joint, rope and load spot.
  SledControl* Sled(const std::string& name, float x) {
    GameObject* g = engine.CreateObject(name);
    g->GetTransform().SetPosition(Vec3(x, 0.3f, 0));
    g->AddComponent<QuestMessageSender>()->messages = {{"Market", "", Value()}};
    g->AddComponent<Rigidbody>()->mass = 2;
    g->AddComponent<BoxCollider>()->size = Vec3(1, 0.3f, 2);
    GameObject* zone = engine.CreateObject("Zone", &g->GetTransform());
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->size = Vec3(3, 2, 4.4f);
    trigger->isTrigger = true;
    auto* sled = g->AddComponent<SledControl>();
    sled->conJoint = g->AddComponent<ConfigurableJoint>();
    sled->RopeObj = engine.CreateObject("Rope", &g->GetTransform());
    sled->RopeObj->SetActive(false);
    sled->VegTrans = &engine.CreateObject("Crate", &g->GetTransform())->GetTransform();
    return sled;
  }
  void DogTo(float x) {
    move->GetTransform().SetPosition(Vec3(x, 0.1f, 0));
    Frames(3);
  }
  VegetableItem* Basket(int price) {
    auto* veg = engine.CreateObject("CarrotBasket")->AddComponent<VegetableItem>();
    veg->vegName = "Carrot";
    veg->prices = price;
    veg->vegObj = "CoinBurst";  // any template: what lands on the sled
    return veg;
  }

  WorldHud* hud = nullptr;
  int sent = 0;
};

TEST_F(SledTest, ACoupledSledStaysLinkedOutsideItsTriggerAndAFreeOneLetsGo) {
  UseWorldHud();
  SledControl* sled = Sled("Sled", 0);
  Dog(Vec3(20, 0.1f, 0));
  Frames(2);
  DogTo(0);
  EXPECT_TRUE(hud->mountShown);
  EXPECT_EQ(move->sledControl.Get(), sled);
  EXPECT_EQ(sled->player.Get(), move);

  move->Mount();
  EXPECT_TRUE(sled->isEquip);
  EXPECT_TRUE(sled->RopeObj->ActiveSelf());
  EXPECT_TRUE(move->SledReins->ActiveSelf());
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(sled->conJoint->connectedBody.Get(), move->GetComponent<Rigidbody>());
  // The sled's hitch is put on the dog's harness point.
  const Transform* hitch = move->GetTransform().Find(SledControl::kHitch);
  ASSERT_NE(hitch, nullptr);
  EXPECT_LT(glm::distance(sled->GetTransform().Position(), hitch->Position()), 0.3f);

  DogTo(30);
  EXPECT_TRUE(hud->mountShown);
  EXPECT_EQ(move->sledControl.Get(), sled);
  move->Mount();  // uncoupled far away: the link stays until the dog leaves the trigger
  EXPECT_FALSE(sled->isEquip);
  EXPECT_FALSE(sled->RopeObj->ActiveSelf());
  EXPECT_EQ(sled->conJoint->connectedBody.Get(), nullptr);
  sled->GetTransform().SetPosition(Vec3(0, 0.3f, 0));
  DogTo(0);
  DogTo(40);
  EXPECT_FALSE(hud->mountShown);
  EXPECT_EQ(move->sledControl.Get(), nullptr);
  EXPECT_EQ(sled->player.Get(), nullptr);
}

TEST_F(SledTest, ADogPullingOneSledIsNotTakenOverByTheNextOne) {
  UseWorldHud();
  SledControl* first = Sled("First", 0);
  SledControl* second = Sled("Second", 30);
  Dog(Vec3(0, 0.1f, 0));
  Frames(3);
  move->Mount();
  ASSERT_TRUE(first->isEquip);
  // The second sled comes round the dog (its trigger over the dog, its body clear of it).
  auto place = [&](SledControl* sled, float x) {
    sled->GetTransform().SetPosition(move->GetTransform().Position() + Vec3(x, 0.2f, 2.0f));
    Frames(3);
  };
  place(second, 0);
  EXPECT_EQ(move->sledControl.Get(), first);
  EXPECT_EQ(second->player.Get(), nullptr);
  EXPECT_TRUE(hud->mountShown);
  place(second, 30);  // gone again: the first keeps the link and the button
  EXPECT_EQ(move->sledControl.Get(), first);
  EXPECT_TRUE(hud->mountShown);
  move->Mount();
  EXPECT_FALSE(first->isEquip);
  EXPECT_FALSE(second->isEquip);

  // The dog stands at the free first sled when the second comes: it takes the link, and the
  // first one going away leaves that link (and the button) alone.
  place(first, 0);
  place(second, 0.4f);
  EXPECT_EQ(move->sledControl.Get(), second);
  place(first, -30);
  EXPECT_EQ(first->player.Get(), nullptr);
  EXPECT_EQ(move->sledControl.Get(), second);
  EXPECT_TRUE(hud->mountShown);
  move->Mount();
  EXPECT_TRUE(second->isEquip);
  EXPECT_FALSE(first->isEquip);
}

TEST_F(SledTest, ATapWithoutAPulledSledShowsTheTipAndArmsNothing) {
  UseWorldHud();
  SledControl* sled = Sled("Sled", 0);
  Dog(Vec3(0, 0.1f, 0));
  Frames(3);
  VegetableItem* veg = Basket(3);
  for (bool coupled : {false, true}) {
    SCOPED_TRACE(coupled ? "coupled" : "linked only");
    if (coupled) move->Mount();
    LogCapture log;
    veg->VegetableBasketClicked();
    EXPECT_TRUE(log.Contains("click vegetable name = Carrot"));
    EXPECT_EQ(hud->noMountTips, 1);  // only for the tap without a coupled sled
    EXPECT_EQ(hud->vegButtonShown, coupled);
    EXPECT_EQ(veg->sled.Get(), coupled ? sled : nullptr);
  }
  // Delivered without a sled (it went away since the tap): the purchase still finishes.
  veg->sled.Reset();
  const float exp = PlayerPrefsKey::PlayerCurrentExp();
  veg->Bug();
  EXPECT_FALSE(hud->vegButtonShown);
  EXPECT_EQ(sled->VegTrans->ChildCount(), 0);
  EXPECT_FLOAT_EQ(PlayerPrefsKey::PlayerCurrentExp(), exp + 5);
  EXPECT_EQ(sent, 1);  // the coupling; the basket has no sender
}

// The real HUD: a tap on the basket through the pointer picker, then the buy button.
TEST_F(SledTest, BuyingWithExactlyThePriceLoadsTheSledAndLeavesNoCoins) {
  hud_test::ShareSoundCache(engine);
  engine.GetService<RenderSystem>();
  ExploreUI* ui = engine.Instantiate("OutDoor/UI")->GetComponent<ExploreUI>();
  GameObject* cam = engine.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition(Vec3(0, 1, -30));
  cam->AddComponent<Camera>();
  SledControl* sled = Sled("Sled", 20);
  Dog(Vec3(20, 0.1f, 0));
  Frames(3);
  move->Mount();
  VegetableItem* veg = Basket(3);
  veg->GetTransform().SetPosition(Vec3(0, 1, 0));
  veg->GetGameObject().AddComponent<BoxCollider>();
  PlayerPrefsKey::Store().SetInt(PlayerPrefsKey::kGameCoins, 3);
  Frames(1);

  Input& input = engine.GetService<Input>();
  input.SetMousePosition(
      Vec2(engine.App().ScreenWidth() * 0.5f, engine.App().ScreenHeight() * 0.5f));
  input.SetMouseButton(0, true);
  Frames(1);
  input.SetMouseButton(0, false);
  Frames(1);
  ASSERT_EQ(veg->sled.Get(), sled);
  EXPECT_TRUE(ui->BuyVegButton->ActiveSelf());
  EXPECT_EQ(ui->VegPricelbl->text, "3");

  const float exp = PlayerPrefsKey::PlayerCurrentExp();
  ui->VegBuyClick();
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), 0);
  EXPECT_FALSE(ui->BuyVegButton->ActiveSelf());
  EXPECT_EQ(sled->VegTrans->ChildCount(), 1);
  EXPECT_EQ(sled->VegTrans->GetChild(0)->LocalPosition(), Vec3(0));
  EXPECT_FLOAT_EQ(PlayerPrefsKey::PlayerCurrentExp(), exp + 5);
  // With nothing left, a second purchase takes nothing and loads nothing.
  veg->VegetableBasketClicked();
  ui->VegBuyClick();
  EXPECT_EQ(PlayerPrefsKey::GetGameCoins(), 0);
  EXPECT_EQ(sled->VegTrans->ChildCount(), 1);
}

TEST_F(SledTest, VegetablesPileUpInTheCrateInsteadOfInsideEachOther) {
  std::vector<Vec3> slots;
  for (int n = 0; n < 7; ++n) slots.push_back(VegetableItem::LoadSlot(n));
  EXPECT_EQ(slots[0], Vec3(0));
  for (size_t i = 0; i < slots.size(); ++i)
    for (size_t k = i + 1; k < slots.size(); ++k)
      EXPECT_GE(glm::distance(slots[i], slots[k]), 0.29f) << i << " " << k;
}

}  // namespace
}  // namespace pt::test
