#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class InDoorControl;
class PlayerMoveController;
class ThemeEnterControl;
class VegetableItem;

// What the dog's code asks of the exploration HUD. The HUD component derives from this and sets
// `main` when it is created; until a scene brings one, `main` reads null and every caller skips
// its HUD step, so a missing HUD never stops the game.
class PlayerHud : public pt::Component {
 public:
  static inline pt::Handle<PlayerHud> main;

  // "Level", "LevelExp" and "Health" with their value and maximum.
  virtual void UpdateData(const std::string& name, float value, float max) = 0;
  virtual void ShowLevelUpTips() = 0;
  // The dog died: offer the revival.
  virtual void PlayerDeath() = 0;
  // The spawner hands over the dog's quest journal, the scene's quest giver (either may be
  // null) and the dog's controller.
  virtual void BindPlayer(pt::Component* questJournal, pt::Component* questGiver,
                          PlayerMoveController* player) = 0;
  // Adds coins (negative to spend) to the stored balance and shows the new balance.
  virtual void AddCoins(int value) = 0;
  // Shows or hides the vegetable purchase button with the basket's price; `vegetable` is the
  // basket being bought (null when hiding).
  virtual void SetVegBuyButton(bool value, int price, VegetableItem* vegetable) = 0;

  // --- The world items' context buttons and feedback; a HUD without them ignores them ---
  // The enter button of a theme area (and the HUD panels and music back, after a ride).
  virtual void ShowEnterButton(ThemeEnterControl* /*area*/) {}
  virtual void HideEnterButton() {}
  virtual void ShowDriveButton() {}
  virtual void HideDriveButton() {}
  virtual void SetMountButton(bool /*value*/) {}
  // The button an indoor spot offers (its `ActionName`); hiding hides all four.
  virtual void ShowIndoorButton(InDoorControl* /*spot*/) {}
  virtual void HideInDoorButton() {}
  // "Harness the sled first!"
  virtual void ShowNoMountTips() {}
  // A reward with its notice: coins into the balance, experience to the player. Without the
  // HUD's own effect it pays all the same (PlayerHud.cpp).
  virtual void ShowCoinParticle(int coins, int experience, const std::string& tips);
  // The stick and action buttons' panel, or null.
  virtual pt::GameObject* InputPanel() const { return nullptr; }

  // Clears `main` if it still names this HUD (a HUD overriding OnDestroy calls this one too).
  void OnDestroy() override {
    if (main.Raw() == this) main.Reset();
  }
};
