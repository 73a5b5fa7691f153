/*
 * Handles a tap on a basket and the purchase that may follow. The tap looks for an equipped sled
 * through the player's move controller, keeps it in `sled` and hands this item to the HUD; Bug
 * then grants the experience and loads onto the kept sled.
 */
#include "game/world/VegetableItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/player/Player.h"
#include "game/player/PlayerHud.h"
#include "game/state/AudioManager.h"
#include "game/world/QuestSignal.h"

PT_REGISTER_COMPONENT(VegetableItem);

void VegetableItem::Reflect(pt::TypeBuilder<VegetableItem>& t) {
  using C = VegetableItem;
  t.Field("vegName", &C::vegName)
      .Field("prices", &C::prices)
      .Field("score", &C::score)
      .Field("vegObj", &C::vegObj)
      .Field("sled", &C::sled)
      .Field("dropClip", &C::dropClip)
      .Method("VegetableBasketClicked", &C::VegetableBasketClicked)
      .Method("OnMouseUpAsButton", &C::VegetableBasketClicked)
      .Method("Bug", &C::Bug);
}

void VegetableItem::VegetableBasketClicked() {
  // Stays null if the player, the controller or the sled is missing, or the sled is not equipped;
  // all count as no sled.
  SledControl* coupled = nullptr;
  if (Player* p = Player::Instance.Get())
    if (PlayerMoveController* move = p->playerMove.Get())
      if (SledControl* linked = move->sledControl.Get(); linked && linked->isEquip)
        coupled = linked;
  PlayerHud* hud = PlayerHud::main.Get();
  if (coupled) {
    sled = coupled;
    if (hud) hud->SetVegBuyButton(true, prices, this);
  } else {
    // Forgets the sled of an earlier tap, so Bug can't load onto it.
    sled.Reset();
    if (hud) hud->ShowNoMountTips();
  }
  pt::Log::Info("click vegetable name = " + vegName);
}

void VegetableItem::Bug() {
  if (Player* p = Player::Instance.Get()) p->AddLevelExp(static_cast<float>(score));
  if (PlayerHud* hud = PlayerHud::main.Get()) hud->SetVegBuyButton(false, prices, nullptr);
  // The sled may have gone between the tap and the purchase: the purchase still completes.
  pt::Transform* spot = nullptr;
  if (SledControl* s = sled.Get()) spot = s->VegTrans.Get();
  if (spot && !vegObj.empty()) {
    // Counted before the new vegetable becomes a child, or it would count itself and skip a slot.
    const int loaded = spot->ChildCount();
    if (pt::GameObject* veg = GetEngine().Instantiate(vegObj, spot)) {
      veg->GetTransform().SetLocalPosition(LoadSlot(loaded));
      veg->GetTransform().SetLocalRotation(pt::Quat(1, 0, 0, 0));
    }
  }
  if (AudioManager* audio = AudioManager::main.Get())
    if (dropClip) audio->PlaySound(dropClip);
  QuestSignal::Send(GetGameObject(), 0);
}

// For n = 10, layer is 1 and inLayer 4, giving (0.35, 0.3, 0.35). n must not be negative, as it
// ends up as an array index.
pt::Vec3 VegetableItem::LoadSlot(int n) {
  static constexpr float kSide[3] = {0.0f, 0.35f, -0.35f};
  const int layer = n / 6, inLayer = n % 6;
  return pt::Vec3(kSide[inLayer % 3], 0.3f * static_cast<float>(layer), inLayer < 3 ? 0.0f : 0.35f);
}
