/*
 * Builds the advert test screen in code and connects its buttons to MobileAdsManager. Awake hooks
 * a log sink, creates the widgets and fills in the coin label; Update then repositions everything,
 * recolours the lamps and redraws the log text. A button handler writes a status line and calls
 * the manager. Coins are paid on two separate paths: RewardAdClose, subscribed to the manager's
 * event at a tap, and OnReelAdsShowComplete, reached because this object is passed as the video's
 * listener. The log tail is shared with whichever threads log, so it is touched under its mutex.
 */
#include "game/ads/AdsLab.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/WidgetFactory.h"
#include "game/ads/MobileAdsManager.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(AdsLab);

namespace {

using pt::widgets::Place;
namespace theme = pt::theme;

// What the ads manager and this screen write: the lines worth showing here.
bool IsAdsLine(const std::string& line) {
  // rfind with position 0 is a prefix test: a line that merely contains "Rewarded" further on is
  // dropped. The "AdsLab: " entry lets this screen's own payout messages through.
  for (const char* start : {"Rewarded", "RequestRewardedAd", "Interstitial", "Reel Ads",
                            "Error loading Ad Unit", "Error showing Ad Unit", "AdsLab: "})
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

// Offsets are measured from the top edge and negative is down, so the panels cover 100 to 390
// units below it. Layout derives the top of the log from these same two values.
constexpr float kPanelTop = -100;
constexpr float kPanelHeight = 290;
constexpr float kHeader = 48;

// Returns the panel itself, not its header, so callers place content from the panel's top left
// corner and must add kHeader to clear the title.
pt::GameObject* Panel(pt::GameObject& parent, const std::string& name, const std::string& title,
                      float x, float width) {
  pt::GameObject* panel = pt::widgets::Box(
      parent, name,
      Place::At(pt::Vec2(0, 1), pt::Vec2(x, kPanelTop), pt::Vec2(width, kPanelHeight)),
      theme::kPanel, theme::kCornerRadius, true);
  // The anchors span the panel's full width, so the width of -48 is relative: a 590 wide panel
  // gets a 542 wide header, with 24 free on each side.
  pt::GameObject* header = pt::widgets::Box(
      *panel, "Header",
      {pt::Vec2(0, 1), pt::Vec2(1, 1), pt::Vec2(0.5f, 1), pt::Vec2(0, -8), pt::Vec2(-48, kHeader)},
      pt::Vec4(0), 0);
  pt::widgets::Label(*header, "Label", title, theme::kBody, theme::kText, true,
                     pt::TextAnchor::MiddleLeft);
  return panel;
}

}  // namespace

void AdsLab::Reflect(pt::TypeBuilder<AdsLab>& t) {
  t.Field("ReelAdsFinish", &AdsLab::ReelAdsFinish)
      .Method("BannerOn", &AdsLab::BannerOn)
      .Method("BannerTop", &AdsLab::BannerTop)
      .Method("BannerOff", &AdsLab::BannerOff)
      .Method("Transition", &AdsLab::Transition)
      .Method("Interstitial", &AdsLab::Interstitial)
      .Method("Rewarded", &AdsLab::Rewarded)
      .Method("RewardedVideo", &AdsLab::RewardedVideo)
      .Method("DefaultVideo", &AdsLab::DefaultVideo)
      .Method("RewardAdClose", &AdsLab::RewardAdClose);
}

void AdsLab::Awake() {
  // The sink holds a weak pointer to the tail and never touches this component, so a line logged
  // from another thread while the screen is being destroyed finds either a live tail or nothing.
  std::weak_ptr<LogTail> tail = tail_;
  sink_ = pt::Log::AddSink([tail](pt::LogLevel, const std::string& line) {
    auto t = tail.lock();
    if (!t || !IsAdsLine(line)) return;
    // Taken after the prefix test, which needs no shared state, so unrelated log lines do not wait
    // for the mutex.
    std::lock_guard lock(t->mutex);
    // Appending first and trimming afterwards keeps the newest lines: with a limit of 6, the
    // seventh line pushes out the oldest.
    t->lines.push_back(line);
    while (t->lines.size() > kLogLines) t->lines.pop_front();
  });
  // Build must come first, because it sets the handle to the coin label that UpdataCoinsLbl writes
  // to.
  Build();
  UpdataCoinsLbl();
}

void AdsLab::OnDestroy() {
  // Zero stands for no registered sink; resetting it afterwards keeps a repeated call from
  // removing the same sink twice.
  if (sink_) pt::Log::RemoveSink(sink_);
  sink_ = 0;
}

void AdsLab::Build() {
  pt::GameObject& root = GetGameObject();
  // A child called "Primary" marks the screen as already built, so another call adds no second set
  // of widgets.
  if (GetTransform().Find("Primary")) return;
  using pt::Vec2;
  pt::widgets::Box(root, "Background", Place::Fill(), pt::theme::Hex(0x9ED6F0));
  pt::GameObject* title = pt::widgets::Box(
      root, "Title", Place::At(Vec2(0, 1), Vec2(32, -20), Vec2(600, 60)), pt::Vec4(0));
  pt::widgets::Label(*title, "Label", "Ads Lab", theme::kTitle, theme::kText, true,
                     pt::TextAnchor::MiddleLeft);
  pt::GameObject* status = pt::widgets::Box(
      root, "Status", Place::At(Vec2(0.5f, 1), Vec2(60, -28), Vec2(560, 44)), pt::Vec4(0));
  statusText_ = pt::widgets::Label(*status, "Label", "Tap a button to show its advert",
                                   theme::kCaption, theme::kText, false);
  pt::GameObject* coins = pt::widgets::Box(
      root, "Coins", Place::At(Vec2(1, 1), Vec2(-32, -20), Vec2(220, 60)), theme::kCoin, 30);
  coinText_ = pt::widgets::Label(*coins, "Label", "", theme::kBody, theme::kText, true);

  // The primary network: three buttons a row.
  pt::GameObject* primary = Panel(root, "Primary", "Primary network", 32, 590);
  // Holding the handler as a member pointer lets one loop create all the buttons of a panel from a
  // table.
  struct Entry {
    const char* name;
    const char* label;
    void (AdsLab::*action)();
  };
  const Entry primaryButtons[] = {
      {"BannerOn", "Banner on", &AdsLab::BannerOn},
      {"BannerTop", "Banner top", &AdsLab::BannerTop},
      {"BannerOff", "Banner off", &AdsLab::BannerOff},
      {"Transition", "Transition", &AdsLab::Transition},
      {"Interstitial", "Interstitial", &AdsLab::Interstitial},
      {"Rewarded", "Rewarded", &AdsLab::Rewarded},
  };
  // The click actions capture a handle instead of a bare pointer and test it on each click, so a
  // button that outlives this component does nothing.
  pt::Handle<AdsLab> self(this);
  auto bind = [self](void (AdsLab::*action)()) {
    return [self, action] {
      if (self) (self.Get()->*action)();
    };
  };
  for (int i = 0; i < 6; ++i) {
    const Entry& e = primaryButtons[i];
    // Column is i % 3 and row is i / 3. For i = 4 that gives x = 24 + 184 = 208 and y = -68 - 108
    // = -176. Buttons are 174 wide in steps of 184, so the third ends at 566 and leaves the same
    // 24 margin in the 590 wide panel.
    Vec2 at(24 + static_cast<float>(i % 3) * 184,
            -(kHeader + 20) - static_cast<float>(i / 3) * 108);
    // The first three entries are the banner buttons and get their own colour, so the order of the
    // table matters here.
    pt::widgets::PushButton(*primary, e.name, e.label, Place::At(Vec2(0, 1), at, Vec2(174, 96)),
                            i < 3 ? theme::kWater : theme::kAccent, theme::kAccentText,
                            bind(e.action), theme::kCaption + 2);
  }
  // The video network.
  pt::GameObject* video = Panel(root, "Video", "Video network", 642, 300);
  const Entry videoButtons[] = {{"RewardedVideo", "Rewarded video", &AdsLab::RewardedVideo},
                                {"DefaultVideo", "Video to menu", &AdsLab::DefaultVideo}};
  // Uses the same 108 step and the same start as the primary panel, which keeps the button rows of
  // both panels level.
  for (int i = 0; i < 2; ++i)
    pt::widgets::PushButton(
        *video, videoButtons[i].name, videoButtons[i].label,
        Place::At(Vec2(0, 1), Vec2(24, -(kHeader + 20) - static_cast<float>(i) * 108),
                  Vec2(252, 96)),
        theme::kAccent, theme::kAccentText, bind(videoButtons[i].action), theme::kCaption + 2);
  // What is ready now.
  pt::GameObject* ready = Panel(root, "Ready", "Ready", 966, 282);
  // The order must match the ready array in Update, which colours lamps_[i] from ready[i].
  const char* lampNames[] = {"Interstitial", "Rewarded", "Video", "RewardedVideo"};
  const char* lampLabels[] = {"Interstitial", "Rewarded ad", "Video", "Rewarded video"};
  // Rows are 52 apart: the last starts 64 + 156 = 220 below the panel's top and ends at 264,
  // inside the height of 290.
  for (int i = 0; i < 4; ++i) {
    pt::GameObject* row = pt::widgets::Box(
        *ready, lampNames[i],
        Place::At(Vec2(0, 1), Vec2(24, -(kHeader + 16) - static_cast<float>(i) * 52),
                  Vec2(234, 44)),
        pt::Vec4(0));
    // A corner radius of 15 on a 30 by 30 box makes a round lamp. It starts in the unlit colour
    // until the first Update.
    lamps_[i] = pt::widgets::Box(*row, "Lamp", Place::At(Vec2(0, 0.5f), Vec2(0), Vec2(30)),
                                 theme::kPanelShade, 15)
                    ->GetComponent<pt::Image>();
    // Stretches over the row but is 44 narrower and shifted right by 22, so in a 234 wide row the
    // text runs from 44 to 234, clear of the lamp.
    pt::GameObject* label = pt::widgets::Box(
        *row, "Name", {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(22, 0), Vec2(-44, 0)}, pt::Vec4(0));
    pt::widgets::Label(*label, "Label", lampLabels[i], theme::kCaption, theme::kText, false,
                       pt::TextAnchor::MiddleLeft);
  }
  // The ads' last log lines, above where the bottom banner goes.
  pt::GameObject* log =
      pt::widgets::Box(root, "Log", Place::Fill(), theme::kText, theme::kCornerRadius);
  log_ = log->GetComponent<pt::RectTransform>();
  // These names must equal those given to the boxes above. All three panels follow the left edge,
  // so the gaps between them stay the same whatever the insets.
  for (auto [name, side] :
       {std::pair{"Title", -1.0f}, std::pair{"Status", 0.0f}, std::pair{"Coins", 1.0f},
        std::pair{"Primary", -1.0f}, std::pair{"Video", -1.0f}, std::pair{"Ready", -1.0f}}) {
    pt::Transform* t = GetTransform().Find(name);
    auto* rect = t ? t->GetGameObject().GetComponent<pt::RectTransform>() : nullptr;
    // The position is recorded before the first Layout call moves anything; taken later, it would
    // already contain an inset.
    if (rect) pinned_.push_back({rect, rect->anchoredPosition, side});
  }
  Layout();
  pt::GameObject* lines = pt::widgets::Box(*log, "Lines", Place::Fill(18), pt::Vec4(0));
  logText_ = pt::widgets::Label(*lines, "Label", "", theme::kCaption, theme::kPanel, false,
                                pt::TextAnchor::UpperLeft);
}

// Runs every frame, so a changed safe area or canvas scale is picked up. Positions are always
// computed from the stored base, never from the current position, so the offsets do not add up.
void AdsLab::Layout() {
  const pt::Application& app = GetEngine().App();
  auto* canvas = GetComponent<pt::Canvas>();
  // Insets come in screen pixels and are divided by this to get canvas units. Without a canvas, or
  // with a factor of zero, 1 is used, which also avoids a division by zero.
  float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
  const pt::Rect& safe = app.SafeArea();
  float left = std::max(0.0f, safe.x) / scale;
  float bottom = std::max(0.0f, safe.y) / scale;
  // What remains to the right of the safe area. A screen 2400 wide with x = 100 and width = 2200
  // leaves 100 pixels, or 50 units at scale 2. A negative remainder counts as no inset.
  float right = std::max(0.0f, static_cast<float>(app.ScreenWidth()) - safe.x - safe.width) / scale;
  float top = std::max(0.0f, static_cast<float>(app.ScreenHeight()) - safe.y - safe.height) / scale;
  for (const Pinned& p : pinned_) {
    if (!p.rect) continue;
    // Middle widgets move by half the difference, which centres them in the usable width: left 50
    // and right 0 shifts them by 25.
    float dx = p.side < 0 ? left : p.side > 0 ? -right : (left - right) * 0.5f;
    p.rect->anchoredPosition = p.base + pt::Vec2(dx, -top);
  }
  // The log fills what is left below the panels.
  if (log_)
    log_->Stretch(pt::Vec2(32 + left, 16 + bottom),
                  pt::Vec2(-(32 + right), kPanelTop - kPanelHeight - 16 - top));
}

void AdsLab::Update() {
  Layout();
  MobileAdsManager* ads = MobileAdsManager::Instance.Get();
  // Without a manager every entry is false, so all the lamps go dark.
  bool ready[4] = {ads && ads->IsInterstitialReady(), ads && ads->IsRewardedAdReady(),
                   ads && ads->isDefaultAdReady(), ads && ads->isReelRewardedAdReady()};
  for (int i = 0; i < 4; ++i)
    if (lamps_[i]) lamps_[i]->color = ready[i] ? theme::kGood : theme::kPanelShade;
  if (logText_) {
    std::string text;
    {
      // Held just while the lines are joined; the label is set after the block ends, so logging
      // threads wait as briefly as possible.
      std::lock_guard lock(tail_->mutex);
      for (const auto& line : tail_->lines) text += (text.empty() ? "" : "\n") + line;
    }
    logText_->text = text.empty() ? "The ads' log lines show here." : text;
  }
}

// Reads the stored balance instead of keeping a count. Update does not call it, so each payout has
// to.
void AdsLab::UpdataCoinsLbl() {
  if (coinText_) coinText_->text = "Coins: " + std::to_string(PlayerPrefsKey::GetGameCoins());
}

void AdsLab::Say(const std::string& status) {
  if (statusText_) statusText_->text = status;
}

// --- Buttons -------------------------------------------------------------------------------------

void AdsLab::BannerOn() {
  if (!MobileAdsManager::Instance) return Say("No ads manager in this scene");
  // Read before ShowBannerAds, because the message depends on whether the view was there when the
  // button was tapped.
  bool existed = MobileAdsManager::Instance->bannerViewDown != nullptr;
  MobileAdsManager::Instance->ShowBannerAds(pt::TextAnchor::LowerCenter);
  Say(existed ? "Bottom banner on" : "Bottom banner requested: tap again once it has loaded");
}

void AdsLab::BannerTop() {
  if (!MobileAdsManager::Instance) return Say("No ads manager in this scene");
  bool existed = MobileAdsManager::Instance->bannerViewTop != nullptr;
  MobileAdsManager::Instance->ShowBannerAds(pt::TextAnchor::UpperCenter);
  Say(existed ? "Top banner on" : "Top banner requested: tap again once it has loaded");
}

void AdsLab::BannerOff() {
  if (!MobileAdsManager::Instance) return Say("No ads manager in this scene");
  MobileAdsManager::Instance->HideBannerAds();
  Say("Banners off");
}

void AdsLab::Transition() {
  if (!MobileAdsManager::Instance) return Say("No ads manager in this scene");
  Say("On the way to the menu...");
  MobileAdsManager::Instance->ShowInterstitialAds("GameScene");
}

void AdsLab::Interstitial() {
  if (!MobileAdsManager::Instance) return Say("No ads manager in this scene");
  Say(MobileAdsManager::Instance->IsInterstitialReady() ? "Interstitial" : "No interstitial ready");
  MobileAdsManager::Instance->ShowInterstitialAds("");
}

void AdsLab::Rewarded() {
  MobileAdsManager* ads = MobileAdsManager::Instance.Get();
  if (!ads) return Say("No ads manager in this scene");
  // Subscribed only when an ad can show, so no close of a later ad pays for this tap.
  if (ads->IsRewardedAdReady()) {
    // Subscribed before the show call, so a close that follows at once is still heard.
    // RewardAdClose takes the subscription off again.
    ads->RewardAdClosed += MobileAdsManager::EventHandler(this, &AdsLab::RewardAdClose);
    Say("Watch it to the end for 50 coins");
  } else {
    Say("No rewarded ad ready");
  }
  ads->ShowRewardedAd();
}

void AdsLab::RewardedVideo() {
  MobileAdsManager* ads = MobileAdsManager::Instance.Get();
  if (!ads) return Say("No ads manager in this scene");
  Say(ads->isReelRewardedAdReady() ? "Watch it to the end for 50 coins"
                                   : "No rewarded video ready");
  // Set before the show, because OnReelAdsShowComplete pays only while this key is in place.
  ReelAdsFinish = kRewardKey;
  ads->ShowReelRewardAds(this);
}

void AdsLab::DefaultVideo() {
  if (!MobileAdsManager::Instance) return Say("No ads manager in this scene");
  Say("A video, then the menu...");
  MobileAdsManager::Instance->ShowDefaultVideo("GameScene");
}

// --- The rewarded-video flow ---------------------------------------------------------------------

void AdsLab::RewardAdClose() {
  MobileAdsManager* ads = MobileAdsManager::Instance.Get();
  if (!ads) return;
  // A handler built from the same object and method identifies the one added in Rewarded. It goes
  // whether or not the advert was finished, so an early close also ends the wait for a reward.
  ads->RewardAdClosed -= MobileAdsManager::EventHandler(this, &AdsLab::RewardAdClose);
  if (ads->IsRewardFinished) {
    // The store is changed before the label is refreshed, since the label reads from the store.
    // The messages spell out 50 themselves and must be changed together with kRewardCoins.
    PlayerPrefsKey::AddGameCoins(kRewardCoins);
    UpdataCoinsLbl();
    pt::Log::Info("AdsLab: +50 coins for the rewarded ad");
    Say("+50 coins");
  } else {
    Say("Closed early: no coins");
  }
}

// Pays only when the video reports COMPLETED and the key from RewardedVideo is still set. Whatever
// the result, the next video is requested.
void AdsLab::OnReelAdsShowComplete(const std::string&, pt::ads::ReelAdsShowCompletionState state) {
  if (state == pt::ads::ReelAdsShowCompletionState::COMPLETED && ReelAdsFinish == kRewardKey) {
    PlayerPrefsKey::AddGameCoins(kRewardCoins);
    UpdataCoinsLbl();
    pt::Log::Info("AdsLab: +50 coins for the rewarded video");
    Say("+50 coins");
  } else {
    Say("Skipped: no coins");
  }
  if (MobileAdsManager* ads = MobileAdsManager::Instance.Get()) {
    // Cleared before the load is requested; the other way round could wipe out a flag the load had
    // just set.
    ads->_RewardAdReady = false;
    ads->LoadReelRewardAd();
  }
  // Dropping the key means another completion without a new tap pays nothing.
  ReelAdsFinish = "";
}

void AdsLab::OnReelAdsShowFailure(const std::string& placementId, pt::ads::ReelAdsShowError error,
                                  const std::string& message) {
  // The text begins with one of the prefixes IsAdsLine accepts, so the failure also appears in the
  // on-screen log.
  pt::Log::Info("Error showing Ad Unit " + placementId + ": " + pt::ads::ToString(error) + " - " +
                message);
  if (MobileAdsManager* ads = MobileAdsManager::Instance.Get()) {
    ads->_RewardAdReady = false;
    ads->LoadReelRewardAd();
  }
}

// Start and click change nothing here; the overrides exist to satisfy the listener interface.
void AdsLab::OnReelAdsShowStart(const std::string&) {}

void AdsLab::OnReelAdsShowClick(const std::string&) {}
