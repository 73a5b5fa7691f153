#pragma once
// The exploration HUD (template "OutDoor/UI"). Fields set on the template, in groups:
//   Top:        coinText, playerIcon, playerLevel, healthSlider, LevelExpSlider
//   Panel:      MainPanel, TouchPadPanel, RevivePanel, ReviveCoinPanel, NoEnoughCoinPanel,
//               VideoPanel
//   ItemButton: HornButton, PitchMachineButton, EnterButton, DriveCarButton, EatButton,
//               SleepButton, MountButton, BuyVegButton
//   Audio:      backgroundClip
//   Ads:        addCoinButton, adsButton, GiftObj
//   Particle:   coinParticle, tasklbl, taskExplbl, levelUpTips, NoMountTips, VegPricelbl
// `player`, `questJour` and `questGiver` are set by the dog spawner as well.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerHud.h"
#include "game/player/PlayerMoveController.h"
#include "game/ui/HudCoinBurst.h"
#include "game/ui/RewardedVideoFlow.h"
#include "game/world/InDoorControl.h"
#include "game/world/ThemeEnterControl.h"
#include "game/world/VegetableItem.h"
#include "packages/quest/QuestGiver.h"
#include "packages/quest/QuestJournal.h"

// The heads-up display of the outdoor scenes: portrait, level, health, experience and coins;
// the context buttons of world items; reward feedback; the death and revive dialogue; pause
// and leaving with their ads; the rewarded video for coins. World code reaches it through
// `main` (and `PlayerHud::main`, which names the same HUD).
class ExploreUI : public PlayerHud, public RewardedVideoScreen {
 public:
  static constexpr const char* kRewardKey = "ExploreUIRewardCoin";
  static constexpr const char* kReviveKey = "Revive";
  static constexpr int kRewardCoins = 50;
  static constexpr int kRevivePrice = 60;
  static constexpr const char* kPortraitPath = "OutDoor/Player";
  static constexpr const char* kMenuScene = "GameScene";

  static inline pt::Handle<ExploreUI> main;

  pt::Handle<ThemeEnterControl> EnterControl;  // the theme area whose enter button shows
  pt::Handle<InDoorControl> IndoorControl;     // the indoor spot whose buttons show
  // Top
  pt::Handle<pt::Text> coinText;
  pt::Handle<pt::Image> playerIcon;
  pt::Handle<pt::Text> playerLevel;
  pt::Handle<pt::Slider> healthSlider;
  pt::Handle<pt::Slider> LevelExpSlider;
  // Panel
  pt::Handle<pt::GameObject> MainPanel;
  pt::Handle<pt::GameObject> TouchPadPanel;
  pt::Handle<pt::GameObject> RevivePanel;
  pt::Handle<pt::GameObject> ReviveCoinPanel;
  pt::Handle<pt::GameObject> NoEnoughCoinPanel;
  pt::Handle<pt::GameObject> VideoPanel;
  // ItemButton
  pt::Handle<pt::GameObject> HornButton;
  pt::Handle<pt::GameObject> PitchMachineButton;
  pt::Handle<pt::GameObject> EnterButton;
  pt::Handle<pt::GameObject> DriveCarButton;
  pt::Handle<pt::GameObject> EatButton;
  pt::Handle<pt::GameObject> SleepButton;
  pt::Handle<pt::GameObject> MountButton;
  pt::Handle<pt::GameObject> BuyVegButton;
  // Audio
  pt::AudioClipPtr backgroundClip;
  // Ads
  pt::Handle<pt::GameObject> addCoinButton;
  pt::Handle<pt::GameObject> adsButton;
  pt::Handle<pt::GameObject> GiftObj;
  // Particle
  pt::Handle<HudCoinBurst> coinParticle;
  pt::Handle<pt::Text> tasklbl;
  pt::Handle<pt::Text> taskExplbl;
  pt::Handle<pt::GameObject> levelUpTips;
  pt::Handle<pt::GameObject> NoMountTips;
  pt::Handle<pt::Text> VegPricelbl;

  pt::Handle<PlayerMoveController> player;
  pt::Handle<VegetableItem> veg;  // the selected vegetable basket
  pt::Handle<pt::QuestJournal> questJour;
  pt::Handle<pt::QuestGiver> questGiver;
  bool isShowPauseAds = false;
  std::string ReelAdsFinish;

  static void Reflect(pt::TypeBuilder<ExploreUI>& t);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- Called by the dog and the world ---
  void UpdateData(const std::string& dataName, float currentValue, float maxValue) override;
  void ShowLevelUpTips() override;
  void HideLevelUpTips();
  void PlayerDeath() override;
  void ShowRevivePanel();
  void BindPlayer(pt::Component* journal, pt::Component* giver,
                  PlayerMoveController* move) override;
  void AddCoins(int _value) override;
  void ShowCoinParticle(int _coin, int _exp, const std::string& _tips) override;
  void ShowEnterButton(ThemeEnterControl* control) override;
  void HideEnterButton() override;
  void ShowDriveButton() override;
  void HideDriveButton() override;
  void SetMountButton(bool _value) override;
  void ShowIndoorButton(InDoorControl* control) override;
  void HideInDoorButton() override;
  void SetVegBuyButton(bool _value, int _price, VegetableItem* _veg) override;
  void ShowNoMountTips() override;
  void HideNoMountTips();
  pt::GameObject* InputPanel() const override { return TouchPadPanel.Get(); }

  // --- Bound to the HUD's own buttons ---
  void ClickEnter();
  void MountClick();
  void VegBuyClick();
  void InDoorAction(int ActionType);
  void ShowJournal();
  void ShowQusetDialogue();
  void ShowPauseAds();
  void HideBannerAds();
  void BackGameScene();
  void Restart();
  void RestartGame();
  void ShowVideoPanel();
  void ShowVideo();
  void ShowReviveVideo();
  void ReviveCoin();
  void ShowBannerAds();
  void UpdataCoinsLbl();
  void UpdateAdsButton();

  // --- The primary network's close handlers (the video network's are RewardedVideoScreen's) ---
  void RewardAdClose();
  void RewardAdCloseRevive();

  // RewardedVideoScreen
  std::string& ReelKey() override { return ReelAdsFinish; }
  void GrantReward(const std::string& key) override;

  // The price the buy button was shown with (the purchase uses it, not the label's text).
  int VegPrice() const { return vegPrice_; }
  const RewardedVideoFlow& CoinVideo() const { return coinVideo_; }

 private:
  pt::Routine HideParticle();
  void Revive();
  static void SetShown(const pt::Handle<pt::GameObject>& object, bool shown);
  static void SaveQuests(pt::Engine& engine);
  PlayerMoveController* Controller();

  RewardedVideoFlow coinVideo_{kRewardKey, kRewardCoins};
  RewardedVideoFlow reviveVideo_{kReviveKey, 0};
  int vegPrice_ = 0;
};
