/*
 * Plays the network for banners, interstitials and rewarded ads, with outcomes taken from the
 * configured behaviour and the owner's random source. Loads of every kind pass through AnswerLoad,
 * which waits for initialisation, draws the outcome and answers later through the owner's timers.
 * A loaded full-screen ad goes to Show, which wraps its events in a FullScreenShow for the owner.
 * The game holds the ads by shared pointer and the network only by weak ones, which serve to find
 * the visible banner and to cut the ads loose when the network goes.
 */
#include "packages/ad_networks/PrimaryNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "packages/ad_networks/AdNetworks.h"

namespace pt::ads {
namespace {

// The error codes of the primary network's load errors.
constexpr int kInternalError = 0;
constexpr int kInvalidRequest = 1;
constexpr int kNoFill = 3;

// The same words as the load kinds, so that loads and shows line up in the state dump.
const char* KindName(FullScreenAd::Kind kind) {
  return kind == FullScreenAd::Kind::Interstitial ? "interstitial" : "rewarded";
}

// Run before each new entry is added, so the lists do not keep growing with ads the game has
// dropped.
template <class T>
void Prune(std::vector<std::weak_ptr<T>>& items) {
  std::erase_if(items, [](const std::weak_ptr<T>& w) { return w.expired(); });
}

}  // namespace

// --- Full-screen adverts -----------------------------------------------------------------------

FullScreenAd::FullScreenAd(PrimaryNetwork& network, Kind kind, std::string adUnitId)
    : network_(&network), kind_(kind), adUnitId_(std::move(adUnitId)) {
  // The age counts from here, when the load is answered, not from when it was asked.
  loadedAt_ = network.Owner().Now();
}

bool FullScreenAd::CanShowAd() const {
  return network_ && !destroyed_ && !shown_ &&
         network_->Owner().Now() < loadedAt_ + network_->Behaviour().expireAfter;
}

void FullScreenAd::Destroy() {
  // Only a mark: the callbacks test it, so the ad's events stop. An advert already on the screen
  // stays up until it is closed.
  destroyed_ = true;
}

void FullScreenAd::ShowWith(std::function<void(Reward)> onReward) {
  if (destroyed_) return;
  if (!network_) {
    Log::Error("An ad of '" + adUnitId_ + "' was shown after its network was gone");
    return;
  }
  network_->Show(*this, std::move(onReward));
}

// --- Banners -----------------------------------------------------------------------------------

BannerView::BannerView(PrimaryNetwork& network, std::string adUnitId, AdSize size,
                       AdPosition position)
    : network_(&network), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_ || !network_) return;
  // Held weakly, so a pending load does not keep alive a banner the game has dropped; its answer
  // is then discarded.
  std::weak_ptr<BannerView> self = weak_from_this();
  network_->AnswerLoad("banner", adUnitId_, [self](std::optional<AdError> error) {
    auto banner = self.lock();
    if (!banner || banner->destroyed_) return;
    // A failure leaves loaded_ as it was, so a banner that already had an ad keeps it.
    if (error) {
      banner->OnBannerAdLoadFailed.Invoke(*error);
      return;
    }
    banner->loaded_ = true;
    banner->OnBannerAdLoaded.Invoke();
  });
}

void BannerView::Destroy() {
  destroyed_ = true;
  loaded_ = false;
}

float BannerView::GetHeightInPixels() const {
  // The screen density comes from the network, so the size is 0 once that is gone.
  return network_ ? std::round(static_cast<float>(size_.height) * network_->PixelsPerDp()) : 0;
}

float BannerView::GetWidthInPixels() const {
  return network_ ? std::round(static_cast<float>(size_.width) * network_->PixelsPerDp()) : 0;
}

// --- The network -------------------------------------------------------------------------------

PrimaryNetwork::PrimaryNetwork(AdNetworks& owner, AdBehaviour behaviour)
    : owner_(owner), behaviour_(behaviour) {}

PrimaryNetwork::~PrimaryNetwork() {
  // Adverts the game still holds outlive the network; they can no longer reach it.
  for (auto& w : banners_)
    if (auto b = w.lock()) b->network_ = nullptr;
  for (auto& w : ads_)
    if (auto a = w.lock()) a->network_ = nullptr;
}

void PrimaryNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
  // Lets the dump show null for a setting never made, as opposed to false.
  configured_ = true;
  childDirected_ = configuration.tagForChildDirectedTreatment;
}

// The first call starts the delay, a call during the delay just joins the queue, and a later one
// is answered at the next frame start. A failed start is reported too, as started_ is read when
// the callback runs.
void PrimaryNetwork::Initialize(std::function<void(InitializationStatus)> onComplete) {
  auto complete = [this, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(InitializationStatus{started_});
  };
  if (initialized_) {
    owner_.After(0, complete);
    return;
  }
  WhenStarted(complete);
  if (initializing_) return;
  initializing_ = true;
  owner_.After(behaviour_.initDelay, [this] {
    initialized_ = true;
    started_ = !behaviour_.initFails;
    // The queue is moved out, and initialized_ set before it, because a callback may call
    // WhenStarted again: that then runs at once and does not grow the vector being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& fn : waiting) fn();
  });
}

// May run `fn` inside the caller's own call, so whatever answers the game from there has to go
// through After.
void PrimaryNetwork::WhenStarted(std::function<void()> fn) {
  if (initialized_)
    fn();
  else
    waiting_.push_back(std::move(fn));
}

void PrimaryNetwork::RunOnMainThread(std::function<void()> action) {
  if (action) owner_.After(0, std::move(action));
}

float PrimaryNetwork::PixelsPerDp() const {
  float dpi = owner_.GetEngine().App().Dpi();
  // 160 dpi is one pixel per dp, so 320 dpi gives 2. An unknown density, reported as 0 or less,
  // counts as 160.
  return (dpi > 0 ? dpi : 160.0f) / 160.0f;
}

AdSize PrimaryNetwork::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) const {
  const Application& app = owner_.GetEngine().App();
  float perDp = PixelsPerDp();
  AdSize size;
  size.width = widthDp == AdSize::kFullWidth
                   ? static_cast<int>(std::floor(static_cast<float>(app.ScreenWidth()) / perDp))
                   : std::max(0, widthDp);
  // The height is 15% of the screen's, kept within 50 to 90 dp. At 320 dpi, a screen 800 pixels
  // high is 400 dp and gives 60, while 1920 pixels would give 144 and is cut to 90.
  float heightDp = 0.15f * static_cast<float>(app.ScreenHeight()) / perDp;
  size.height = static_cast<int>(std::round(std::clamp(heightDp, 50.0f, 90.0f)));
  return size;
}

std::shared_ptr<BannerView> PrimaryNetwork::CreateBannerView(const std::string& adUnitId,
                                                             AdSize size, AdPosition position) {
  auto banner = std::make_shared<BannerView>(*this, adUnitId, size, position);
  Prune(banners_);
  // Newest last, an order that VisibleBanner and Dump rely on.
  banners_.push_back(banner);
  return banner;
}

void PrimaryNetwork::AnswerLoad(const std::string& kind, const std::string& adUnitId,
                                std::function<void(std::optional<AdError>)> answer) {
  // Counts each request, including those that are refused or never answered.
  ++loads_[kind];
  // Refused without waiting for initialisation and without using up a random draw.
  if (adUnitId.empty()) {
    owner_.After(0, [answer] {
      answer(AdError{kInvalidRequest, "Invalid request: the ad unit id is empty."});
    });
    return;
  }
  WhenStarted([this, answer] {
    if (!started_) {
      owner_.After(0, [answer] {
        answer(AdError{kInternalError, "Internal error: the network did not start."});
      });
      return;
    }
    if (behaviour_.loadNeverAnswers) return;
    // The outcome is drawn when the load is made, so answers keep the order of the loads.
    bool failed = owner_.Chance(behaviour_.loadErrorRate);
    // Drawn even when the load has already failed, so each load takes two draws whatever its
    // outcome. An error wins over no fill: with both rates at 0.5, half the loads fail, a quarter
    // find no ad and a quarter bring one.
    bool filled = owner_.Chance(behaviour_.fillRate);
    owner_.After(behaviour_.loadDelay, [answer, failed, filled] {
      if (failed)
        answer(AdError{kInternalError, "Internal error."});
      else if (!filled)
        answer(AdError{kNoFill, "No fill."});
      else
        answer(std::nullopt);
    });
  });
}

template <class Ad>
void PrimaryNetwork::LoadFullScreen(
    const char* kind, const std::string& adUnitId,
    std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)> onLoaded) {
  AnswerLoad(kind, adUnitId, [this, adUnitId, onLoaded](std::optional<AdError> error) {
    // Without a callback nobody could receive the ad, so none is made.
    if (!onLoaded) return;
    if (error) return onLoaded(nullptr, *error);
    auto ad = std::make_shared<Ad>(*this, adUnitId);
    Prune(ads_);
    // A weak entry: the ad lives on only if the game keeps the pointer it is handed next.
    ads_.push_back(ad);
    onLoaded(ad, std::nullopt);
  });
}

void PrimaryNetwork::LoadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                        InterstitialLoaded onLoaded) {
  LoadFullScreen<InterstitialAd>("interstitial", adUnitId, std::move(onLoaded));
}

void PrimaryNetwork::LoadRewardedAd(const std::string& adUnitId, const AdRequest&,
                                    RewardedLoaded onLoaded) {
  LoadFullScreen<RewardedAd>("rewarded", adUnitId, std::move(onLoaded));
}

void PrimaryNetwork::Show(FullScreenAd& ad, std::function<void(Reward)> onReward) {
  // The callbacks below hold this pointer, so the ad outlives its show even if the game lets go of
  // it. It requires an ad owned by a shared_ptr, as LoadFullScreen makes them.
  std::shared_ptr<FullScreenAd> self = ad.shared_from_this();
  auto fail = [this, self](std::string message) {
    owner_.After(0, [self, message] {
      if (!self->destroyed_) self->OnAdFullScreenContentFailed.Invoke(AdError{0, message});
    });
  };
  // Tested first because CanShowAd is false for a shown ad as well, which would then be reported
  // as expired.
  if (ad.shown_) return fail("The ad has already been shown.");
  if (!ad.CanShowAd()) return fail("The ad has expired.");
  if (owner_.FullScreenBusy()) return fail("Another full-screen ad is showing.");
  // The ad is not marked as shown on this path or when the screen is busy, so the game may try it
  // again; each try that gets here draws anew.
  if (owner_.Chance(behaviour_.showErrorRate)) return fail("The ad failed to show.");

  FullScreenShow show;
  bool rewarded = ad.GetKind() == FullScreenAd::Kind::Rewarded;
  show.kind = rewarded ? FullScreenShow::Kind::Rewarded : FullScreenShow::Kind::Interstitial;
  show.network = "primary";
  show.name = ad.AdUnitId();
  show.title = rewarded ? "Rewarded ad" : "Interstitial";
  show.length = rewarded ? behaviour_.rewardedLength : behaviour_.interstitialCloseAfter;
  show.onStart = [self] {
    if (!self->destroyed_) self->OnAdFullScreenContentOpened.Invoke();
  };
  show.onClick = [self] {
    if (!self->destroyed_) self->OnAdClicked.Invoke();
  };
  show.onEarned = [this, self, onReward] {
    // Counted even if the ad was destroyed during the show, though the game's callback is then
    // skipped.
    ++rewardsGranted_;
    if (onReward && !self->destroyed_) onReward(Reward{});
  };
  show.onClose = [self](bool) {
    if (!self->destroyed_) self->OnAdFullScreenContentClosed.Invoke();
  };
  ad.shown_ = true;
  ++shows_[KindName(ad.GetKind())];
  // The result needs no check: the slot was found free above, and nothing since then could have
  // claimed it.
  owner_.BeginFullScreen(std::move(show));
}

std::shared_ptr<BannerView> PrimaryNetwork::VisibleBanner(AdPosition position) const {
  // Searched from the newest, so of two visible banners at one position the later one wins.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
    if (auto b = it->lock(); b && b->Position() == position && b->Visible()) return b;
  return nullptr;
}

nlohmann::json PrimaryNetwork::Dump() const {
  nlohmann::json banners = nlohmann::json::object();
  for (auto [name, position] :
       {std::pair{"top", AdPosition::Top}, std::pair{"bottom", AdPosition::Bottom}}) {
    std::shared_ptr<BannerView> newest;
    for (auto it = banners_.rbegin(); it != banners_.rend() && !newest; ++it)
      if (auto b = it->lock(); b && b->Position() == position && !b->Destroyed()) newest = b;
    std::shared_ptr<BannerView> shown = VisibleBanner(position);
    // A visible banner takes precedence over a newer one: while a replacement is still loading,
    // the dump describes the one on the screen.
    if (shown) newest = shown;
    banners[name] = {{"exists", newest != nullptr},
                     {"loaded", newest && newest->Loaded()},
                     {"visible", shown != nullptr},
                     {"height", newest ? newest->GetHeightInPixels() : 0.0f}};
  }
  // Stays null while the other network's advert is up. An advert that has only claimed the slot is
  // listed already, with 0 elapsed.
  nlohmann::json showing = nullptr;
  if (const FullScreenShow* s = owner_.Showing(); s && s->network == "primary")
    showing = {{"kind", s->kind == FullScreenShow::Kind::Rewarded ? "rewarded" : "interstitial"},
               {"adUnitId", s->name},
               {"elapsed", owner_.ShowElapsed()},
               {"earned", s->earned}};
  return {{"initialized", initialized_},
          {"mainThreadEvents", mainThreadEvents_},
          {"childDirected", configured_ ? nlohmann::json(childDirected_) : nlohmann::json()},
          {"loads", loads_},
          {"shows", shows_},
          {"rewardsGranted", rewardsGranted_},
          {"showing", showing},
          {"banners", banners}};
}

}  // namespace pt::ads
