/*
 * Connects the dog and the world to the on-screen controls. World objects show a button and hand
 * over the object it acts on; the click handler resolves that handle again, since the object may
 * be gone by then. Coins live in the store, so the label is redrawn separately from each change.
 * Coin and revival videos use separate flows whose rewards meet in GrantReward, told apart by key.
 * Delayed calls name their method in a string, so a rename has to reach those strings and Reflect
 * too.
 */
#include "game/ui/ExploreUI.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/store/PrefsStore.h"
#include "game/ads/MobileAdsManager.h"
#include "game/player/Player.h"
#include "game/state/AudioManager.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/AdsAccess.h"
#include "game/world/SaveQuest.h"
#include "packages/quest/QuestSaver.h"

PT_REGISTER_COMPONENT(ExploreUI);

void ExploreUI::Reflect(pt::TypeBuilder<ExploreUI>& t) {
  using E = ExploreUI;
  t.Field("EnterControl", &E::EnterControl)
      .Field("IndoorControl", &E::IndoorControl)
      .Field("coinText", &E::coinText)
      .Field("playerIcon", &E::playerIcon)
      .Field("playerLevel", &E::playerLevel)
      .Field("healthSlider", &E::healthSlider)
      .Field("LevelExpSlider", &E::LevelExpSlider)
      .Field("MainPanel", &E::MainPanel)
      .Field("TouchPadPanel", &E::TouchPadPanel)
      .Field("RevivePanel", &E::RevivePanel)
      .Field("ReviveCoinPanel", &E::ReviveCoinPanel)
      .Field("NoEnoughCoinPanel", &E::NoEnoughCoinPanel)
      .Field("VideoPanel", &E::VideoPanel)
      .Field("HornButton", &E::HornButton)
      .Field("PitchMachineButton", &E::PitchMachineButton)
      .Field("EnterButton", &E::EnterButton)
      .Field("DriveCarButton", &E::DriveCarButton)
      .Field("EatButton", &E::EatButton)
      .Field("SleepButton", &E::SleepButton)
      .Field("MountButton", &E::MountButton)
      .Field("BuyVegButton", &E::BuyVegButton)
      .Field("backgroundClip", &E::backgroundClip)
      .Field("addCoinButton", &E::addCoinButton)
      .Field("adsButton", &E::adsButton)
      .Field("GiftObj", &E::GiftObj)
      .Field("coinParticle", &E::coinParticle)
      .Field("tasklbl", &E::tasklbl)
      .Field("taskExplbl", &E::taskExplbl)
      .Field("levelUpTips", &E::levelUpTips)
      .Field("NoMountTips", &E::NoMountTips)
      .Field("VegPricelbl", &E::VegPricelbl)
      .Field("player", &E::player)
      .Field("veg", &E::veg)
      .Field("questJour", &E::questJour)
      .Field("questGiver", &E::questGiver)
      .Field("isShowPauseAds", &E::isShowPauseAds)
      .Field("ReelAdsFinish", &E::ReelAdsFinish)
      .Method("ShowLevelUpTips", &E::ShowLevelUpTips)
      .Method("HideLevelUpTips", &E::HideLevelUpTips)
      .Method("PlayerDeath", &E::PlayerDeath)
      .Method("ShowRevivePanel", &E::ShowRevivePanel)
      .Method("AddCoins", &E::AddCoins)
      .Method("HideEnterButton", &E::HideEnterButton)
      .Method("ShowDriveButton", &E::ShowDriveButton)
      .Method("HideDriveButton", &E::HideDriveButton)
      .Method("SetMountButton", &E::SetMountButton)
      .Method("HideInDoorButton", &E::HideInDoorButton)
      .Method("ShowNoMountTips", &E::ShowNoMountTips)
      .Method("HideNoMountTips", &E::HideNoMountTips)
      .Method("ClickEnter", &E::ClickEnter)
      .Method("MountClick", &E::MountClick)
      .Method("VegBuyClick", &E::VegBuyClick)
      .Method("InDoorAction", &E::InDoorAction)
      .Method("ShowJournal", &E::ShowJournal)
      .Method("ShowQusetDialogue", &E::ShowQusetDialogue)
      .Method("ShowPauseAds", &E::ShowPauseAds)
      .Method("HideBannerAds", &E::HideBannerAds)
      .Method("BackGameScene", &E::BackGameScene)
      .Method("Restart", &E::Restart)
      .Method("RestartGame", &E::RestartGame)
      .Method("ShowVideoPanel", &E::ShowVideoPanel)
      .Method("ShowVideo", &E::ShowVideo)
      .Method("ShowReviveVideo", &E::ShowReviveVideo)
      .Method("ReviveCoin", &E::ReviveCoin)
      .Method("ShowBannerAds", &E::ShowBannerAds)
      .Method("UpdataCoinsLbl", &E::UpdataCoinsLbl)
      .Method("UpdateAdsButton", &E::UpdateAdsButton)
      .Method("RewardAdClose", &E::RewardAdClose)
      .Method("RewardAdCloseRevive", &E::RewardAdCloseRevive)
      .Method("HideParticle", &E::HideParticle);
}

namespace {

// "3" for a whole number, else the shortest plain form ("2.5").
std::string NumberText(float value) {
  // Whole numbers below a billion skip %g, which keeps six significant digits and would print
  // 1234567 as 1.23457e+06. The limits also keep the cast within the range of long long.
  if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e9f)
    return std::to_string(static_cast<long long>(value));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

// A bar's fill: an empty bar for a maximum of 0 or less (never NaN).
float Fraction(float value, float max) {
  // Written as !(max > 0) so that a NaN maximum also gives an empty bar; `max <= 0` would let it
  // through. 30 of 120 gives 0.25, and a value above the maximum gives more than 1, as nothing is
  // clamped here.
  if (!(max > 0) || !std::isfinite(value)) return 0;
  return value / max;
}

}  // namespace

void ExploreUI::SetShown(const pt::Handle<pt::GameObject>& object, bool shown) {
  if (pt::GameObject* o = object.Get()) o->SetActive(shown);
}

void ExploreUI::Awake() {
  // Registers the HUD under its own handle and under the base class's, for callers that know only
  // PlayerHud. Doing it in Awake lets the Start of other objects, such as AreaMusic, find it.
  main = this;
  PlayerHud::main = this;
  if (coinParticle)
    coinParticle->onLanded.AddListener([handle = pt::Handle<ExploreUI>(this)] {
      // The listener holds a handle and not `this`, so a landing reported after the HUD is gone
      // does nothing.
      if (handle) handle->UpdataCoinsLbl();
    });
  UpdataCoinsLbl();
}

void ExploreUI::Start() {
  pt::Engine& engine = GetEngine();
  engine.GetTime().SetTimeScale(1);
  // AreaMusic may already have replaced `backgroundClip` if its Start ran first.
  if (AudioManager* audio = AudioManager::main.Get()) audio->PlayBackGroundMusic(backgroundClip);
  if (playerIcon) {
    const int dog = PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::kCurrentDog, 0);
    // The dog's index ends the file name, so dog 3 looks for a path ending in "3.png".
    const std::string file = "sprites/" + std::string(kPortraitPath) + std::to_string(dog) + ".png";
    // A dog without a portrait of its own keeps the template's picture.
    if (engine.GetResources().Exists(file))
      playerIcon->sprite = pt::Sprite::FromPath(file);
    else
      pt::Log::Warning("ExploreUI: no portrait '" + file + "'");
  }
  // Ad readiness is polled once a second, so the buttons follow ads that load or are used up
  // without needing an event.
  if (addCoinButton) InvokeRepeating("UpdateAdsButton", 1, 1);
}

void ExploreUI::OnDestroy() {
  // Both flows were given handlers bound to this HUD, so they are cancelled before it goes.
  coinVideo_.Cancel();
  reviveVideo_.Cancel();
  // Cleared only while it still names this HUD: the next scene's HUD may already have taken it
  // over in its Awake.
  if (main.Raw() == this) main.Reset();
  PlayerHud::OnDestroy();
}

// --- Called by the dog and the world ----------------------------------------------------------

void ExploreUI::UpdateData(const std::string& dataName, float currentValue, float maxValue) {
  // "Level" prints the number and ignores `maxValue`; the other two names fill a bar with the
  // ratio. An unknown name changes nothing.
  if (dataName == "Level") {
    if (playerLevel) playerLevel->SetText(NumberText(currentValue));
  } else if (dataName == "Health") {
    if (healthSlider) healthSlider->SetValue(Fraction(currentValue, maxValue));
  } else if (dataName == "LevelExp") {
    if (LevelExpSlider) LevelExpSlider->SetValue(Fraction(currentValue, maxValue));
  }
}

void ExploreUI::ShowLevelUpTips() {
  SetShown(levelUpTips, true);
  Invoke("HideLevelUpTips", 2);
}

void ExploreUI::HideLevelUpTips() {
  SetShown(levelUpTips, false);
}

void ExploreUI::PlayerDeath() {
  pt::Log::Info("----------------death------------");
  // The choice of panel is made two seconds later, so it follows ad readiness at that time and not
  // at the moment of death.
  Invoke("ShowRevivePanel", 2);
}

void ExploreUI::ShowRevivePanel() {
  // Only the video network decides the choice.
  if (ads_access::ReelRewardReady())
    SetShown(RevivePanel, true);
  else
    SetShown(ReviveCoinPanel, true);
}

void ExploreUI::BindPlayer(pt::Component* journal, pt::Component* giver,
                           PlayerMoveController* move) {
  // Null or a component of another type leaves the handle empty. ShowQusetDialogue then does
  // nothing, while ShowJournal does its own search.
  questJour = dynamic_cast<pt::QuestJournal*>(journal);
  questGiver = dynamic_cast<pt::QuestGiver*>(giver);
  player = move;
}

void ExploreUI::AddCoins(int _value) {
  PlayerPrefsKey::AddGameCoins(_value);
  UpdataCoinsLbl();
}

void ExploreUI::ShowCoinParticle(int _coin, int _exp, const std::string& _tips) {
  if (HudCoinBurst* burst = coinParticle.Get()) burst->Play();
  // The store is credited at once, but the label is not redrawn here: the burst's onLanded
  // listener, added in Awake, does that when the coins land.
  PlayerPrefsKey::AddGameCoins(_coin);
  if (tasklbl) {
    tasklbl->GetGameObject().SetActive(true);
    tasklbl->SetText(_tips);
  }
  if (_exp > 0 && taskExplbl) taskExplbl->SetText("+" + std::to_string(_exp) + "Exp");
  if (Player* p = Player::Instance.Get()) p->AddLevelExp(static_cast<float>(_exp));
  StartCoroutine(HideParticle());
}

// Hides the burst after 2 seconds and the task text at 3. Each handle is tested after its wait,
// because the object may have been destroyed in the meantime.
pt::Routine ExploreUI::HideParticle() {
  co_await pt::WaitForSeconds(2);
  if (coinParticle) coinParticle->GetGameObject().SetActive(false);
  co_await pt::WaitForSeconds(1);
  if (tasklbl) tasklbl->GetGameObject().SetActive(false);
}

// Keeps the area for ClickEnter and also reverses what that click did: the main and touch-pad
// panels come back and the music is unmuted.
void ExploreUI::ShowEnterButton(ThemeEnterControl* control) {
  EnterControl = control;
  SetShown(EnterButton, true);
  if (MainPanel && !MainPanel->ActiveSelf()) MainPanel->SetActive(true);
  SetShown(TouchPadPanel, true);
  if (AudioManager* audio = AudioManager::main.Get()) audio->SetMusicMute(false);
}

void ExploreUI::HideEnterButton() {
  SetShown(EnterButton, false);
}
void ExploreUI::ShowDriveButton() {
  SetShown(DriveCarButton, true);
}
void ExploreUI::HideDriveButton() {
  SetShown(DriveCarButton, false);
}
void ExploreUI::SetMountButton(bool _value) {
  SetShown(MountButton, _value);
}

// Remembers the spot for InDoorAction and shows the button its ActionName picks; a null control or
// an unknown name shows none. Buttons already up stay up until HideInDoorButton.
void ExploreUI::ShowIndoorButton(InDoorControl* control) {
  IndoorControl = control;
  const std::string action = control ? control->ActionName : "";
  if (action == "Eat")
    SetShown(EatButton, true);
  else if (action == "Sleep")
    SetShown(SleepButton, true);
  else if (action == "Tennis")
    SetShown(HornButton, true);
  else if (action == "PitchMachine")
    SetShown(PitchMachineButton, true);
}

void ExploreUI::HideInDoorButton() {
  SetShown(EatButton, false);
  SetShown(SleepButton, false);
  SetShown(HornButton, false);
  SetShown(PitchMachineButton, false);
}

void ExploreUI::SetVegBuyButton(bool _value, int _price, VegetableItem* _veg) {
  // Without the button the whole call is dropped, so the stored basket and price keep their
  // earlier values.
  if (!BuyVegButton) return;
  BuyVegButton->SetActive(_value);
  if (VegPricelbl) VegPricelbl->SetText(std::to_string(_price));
  veg = _veg;
  // The same value goes to the label and to this field, so VegBuyClick charges the price the
  // player was shown.
  vegPrice_ = _price;
}

void ExploreUI::ShowNoMountTips() {
  SetShown(NoMountTips, true);
  Invoke("HideNoMountTips", 2);
}

void ExploreUI::HideNoMountTips() {
  SetShown(NoMountTips, false);
}

// --- Bound to the HUD's own buttons -----------------------------------------------------------

void ExploreUI::ClickEnter() {
  ThemeEnterControl* area = EnterControl.Get();
  if (!area) return;  // no theme area at hand: a stale tap does nothing
  area->Enter();
  SetShown(EnterButton, false);
  SetShown(MainPanel, false);
  SetShown(TouchPadPanel, false);
  if (AudioManager* audio = AudioManager::main.Get()) audio->SetMusicMute(true);
}

// Prefers the controller already held and otherwise takes the current Player's, keeping it for
// next time. The result is null while there is no dog, so callers test it.
PlayerMoveController* ExploreUI::Controller() {
  if (!player)
    if (Player* p = Player::Instance.Get()) player = p->playerMove;
  return player.Get();
}

void ExploreUI::MountClick() {
  if (PlayerMoveController* move = Controller()) move->Mount();
}

void ExploreUI::VegBuyClick() {
  VegetableItem* basket = veg.Get();
  if (!basket) return;  // nothing selected: nothing is spent
  const int price = vegPrice_;
  // A balance equal to the price is enough: 30 coins buy a 30-coin basket and leave 0. A smaller
  // one takes nothing and opens the video offer, or the notice when no ad is ready.
  if (PlayerPrefsKey::GetGameCoins() < price) {
    if (ads_access::AnyRewardReady())
      SetShown(VideoPanel, true);
    else
      SetShown(NoEnoughCoinPanel, true);
    return;
  }
  // AddGameCoins stops at 0 and does not refuse, so the test above is what prevents a sale for
  // less: 20 coins minus 30 would simply become 0.
  PlayerPrefsKey::AddGameCoins(-price);
  basket->Bug();
  UpdataCoinsLbl();
}

void ExploreUI::InDoorAction(int ActionType) {
  InDoorControl* spot = IndoorControl.Get();
  if (!spot) return;  // no indoor spot at hand
  // Searches the loaded scene where Controller would go through Player::Instance; the result is
  // kept in the same handle.
  if (!player) player = GetEngine().FindObjectOfType<PlayerMoveController>();
  PlayerMoveController* move = player.Get();
  // Eating (0) and sleeping (1) take the indoor buttons away first, while 2 and 3 leave them up
  // for another press. An unknown code moves no dog but still reaches StartAction below.
  switch (ActionType) {
    case 0:
      HideInDoorButton();
      if (move) {
        // The dog is turned towards the spot before it starts to eat.
        move->GetTransform().LookAt(spot->GetTransform());
        move->PlayerEat();
      }
      break;
    case 1:
      HideInDoorButton();
      if (move) move->PlayerSleep();
      break;
    case 2:
      if (move) move->SetHorn();
      break;
    case 3:
      if (move) move->Happy();
      break;
    default:
      break;
  }
  // Resolved again and not read from `spot`: the calls above may have destroyed the spot or put
  // another in its place.
  if (InDoorControl* started = IndoorControl.Get()) started->StartAction();
}

void ExploreUI::ShowJournal() {
  // Looked up on each call, replacing the journal from BindPlayer, so an empty or outdated handle
  // does not matter.
  questJour = GetEngine().FindObjectOfType<pt::QuestJournal>();
  if (pt::QuestJournal* journal = questJour.Get()) journal->ShowWindow();
}

void ExploreUI::ShowQusetDialogue() {
  pt::QuestGiver* giver = questGiver.Get();
  if (!giver) return;
  PlayerMoveController* move = Controller();
  // The dialogue starts even when no dog is found, with a null object in the dog's place.
  giver->StartDialogue(move ? &move->GetGameObject() : nullptr);
}

void ExploreUI::ShowPauseAds() {
  const int draw = GetEngine().GetRandom().Range(0, 3);
  // An interstitial needs both a draw of 0 and a ready ad; in the other cases the banner is shown.
  // `isShowPauseAds` records which it was, and BackGameScene reads it so that one visit to the
  // pause screen does not ask for two interstitials.
  if (draw == 0 && ads_access::InterstitialReady()) {
    ads_access::ShowInterstitial(GetEngine(), "");
    isShowPauseAds = true;
  } else {
    isShowPauseAds = false;
    ShowBannerAds();
  }
}

void ExploreUI::HideBannerAds() {
  ads_access::HideBanners();
}

void ExploreUI::SaveQuests(pt::Engine& engine) {
  // The town's saver comes first, and the return keeps the package's saver from running as well.
  if (SaveQuest* saver = engine.FindObjectOfType<SaveQuest>()) {
    saver->SaveAction();
    return;
  }
  // A scene without the town's saver may carry the quest package's own.
  if (pt::QuestSaver* saver = engine.FindObjectOfType<pt::QuestSaver>()) saver->Save();
}

void ExploreUI::BackGameScene() {
  pt::Engine& engine = GetEngine();
  // The loading screen runs on scaled time: never leave a paused game paused.
  engine.GetTime().SetTimeScale(1);
  // Quests are saved before the scene change, while the saver and the quest objects are still
  // loaded.
  SaveQuests(engine);
  // Exactly one branch changes the scene: either the menu loads directly, or ShowInterstitial
  // takes the scene name and does the loading.
  if (isShowPauseAds)
    engine.Scenes().LoadScene(kMenuScene);
  else
    ads_access::ShowInterstitial(engine, kMenuScene);
}

void ExploreUI::Restart() {
  // Saving first is the only difference from RestartGame, which reloads the active scene without
  // writing quest progress.
  SaveQuests(GetEngine());
  RestartGame();
}

void ExploreUI::RestartGame() {
  pt::Engine& engine = GetEngine();
  engine.GetTime().SetTimeScale(1);
  engine.Scenes().LoadScene(engine.Scenes().ActiveSceneName());
}

void ExploreUI::ShowVideoPanel() {
  SetShown(VideoPanel, true);
}

void ExploreUI::ShowVideo() {
  // Cleared on the first tap, whether or not an ad follows. UpdateAdsButton then no longer brings
  // `adsButton` back for the rest of the process, though the other two offers keep following ad
  // readiness.
  PlayerPrefsKey::isFirstShowRewardAds = false;
  SetShown(adsButton, false);
  const auto outcome =
      coinVideo_.Show(*this, MobileAdsManager::EventHandler(this, &ExploreUI::RewardAdClose));
  // The offer is closed here only when there was nothing to show; other outcomes leave the panel
  // as it is.
  if (outcome == RewardedVideoFlow::Outcome::NoAd) SetShown(VideoPanel, false);
}

void ExploreUI::ShowReviveVideo() {
  // With no ad on either network the revival is free.
  const auto outcome = reviveVideo_.Show(
      *this, MobileAdsManager::EventHandler(this, &ExploreUI::RewardAdCloseRevive));
  // Other outcomes revive nobody here; that revival comes through GrantReward with kReviveKey.
  if (outcome == RewardedVideoFlow::Outcome::NoAd) Revive();
}

void ExploreUI::Revive() {
  if (Player* p = GetEngine().FindObjectOfType<Player>()) p->Revive();
  // The panel closes even when no Player was found, so the screen is not left blocked by it.
  SetShown(RevivePanel, false);
}

void ExploreUI::ReviveCoin() {
  // Exactly kRevivePrice is enough. With less, the notice opens and ReviveCoinPanel stays up, so
  // the player can still choose after closing the notice.
  if (PlayerPrefsKey::GetGameCoins() < kRevivePrice) {
    SetShown(NoEnoughCoinPanel, true);
    return;
  }
  PlayerPrefsKey::AddGameCoins(-kRevivePrice);
  if (Player* p = GetEngine().FindObjectOfType<Player>()) p->Revive();
  SetShown(ReviveCoinPanel, false);
  UpdataCoinsLbl();
}

void ExploreUI::ShowBannerAds() {
  ads_access::ShowBottomBanner();
}

void ExploreUI::UpdataCoinsLbl() {
  if (coinText) coinText->SetText(std::to_string(PlayerPrefsKey::GetGameCoins()));
}

void ExploreUI::UpdateAdsButton() {
  // Without `addCoinButton` the other two objects are left alone too, which matches Start: it sets
  // up the polling only when that button exists.
  if (!addCoinButton) return;
  if (!ads_access::AnyRewardReady()) {
    SetShown(addCoinButton, false);
    SetShown(adsButton, false);
    SetShown(GiftObj, false);
    return;
  }
  SetShown(addCoinButton, true);
  SetShown(GiftObj, true);
  if (PlayerPrefsKey::isFirstShowRewardAds) SetShown(adsButton, true);
}

// --- Ads callbacks ------------------------------------------------------------------------------

void ExploreUI::RewardAdClose() {
  // Each flow has its own close handler, so a closed coin video is not taken for a revival video,
  // or the reverse.
  coinVideo_.PrimaryClosed(*this);
}
void ExploreUI::RewardAdCloseRevive() {
  reviveVideo_.PrimaryClosed(*this);
}

void ExploreUI::GrantReward(const std::string& key) {
  // The key alone decides the payment. The coin key pays kRewardCoins and redraws the label, the
  // revive key goes through Revive, which also closes its panel, and another key gives nothing.
  if (key == kRewardKey) {
    PlayerPrefsKey::AddGameCoins(kRewardCoins);
    UpdataCoinsLbl();
  } else if (key == kReviveKey) {
    Revive();
  }
}
