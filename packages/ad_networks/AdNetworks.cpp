/*
 * Runs what both ad networks share: a timer queue, a seeded random source and the single slot for
 * a full-screen advert. The networks queue their answers with After and claim the slot with
 * BeginFullScreen, while button presses are only recorded. FrameStart then does the work once a
 * frame, in a fixed order: due timers, the reward, the click, Close or Skip, and last the overlay.
 */
#include "packages/ad_networks/AdNetworks.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "packages/ad_networks/AdOverlay.h"
#include "packages/ad_networks/PrimaryNetwork.h"
#include "packages/ad_networks/VideoNetwork.h"

namespace pt::ads {
namespace {

// Frame times are exact multiples headless; this only absorbs the rounding of the sums.
constexpr double kEpsilon = 1e-6;

AdNetworksSettings FromEngine(Engine& engine) {
  std::string error;
  AdNetworksSettings settings = AdNetworksSettings::FromSettings(engine.GetSettings().Raw(), error);
  if (!error.empty()) Log::Error(error);
  return settings;
}

// The networks draw from their own stream, apart from the game's, yet fixed by the same seed.
uint64_t NetworkSeed(uint64_t seed) {
  // Unsigned arithmetic wraps, so every seed is valid, and as the multiplier is odd, two different
  // seeds never give the same result.
  return seed * 6364136223846793005ULL + 1442695040888963407ULL;
}

}  // namespace

AdNetworks::AdNetworks(Engine& engine) : AdNetworks(engine, FromEngine(engine)) {}

AdNetworks::AdNetworks(Engine& engine, AdNetworksSettings settings)
    : engine_(engine), random_(NetworkSeed(engine.Config().seed)) {
  primary_ = std::make_unique<PrimaryNetwork>(*this, settings.primary);
  video_ = std::make_unique<VideoNetwork>(*this, settings.video);
  overlay_ = std::make_unique<AdOverlay>(*this);
  // FrameStart and Dump use the networks and the overlay, so both are registered only once these
  // exist.
  hook_ = engine_.AddPhaseHook(Phase::Input, [this] { FrameStart(); });
  engine_.AddStateSection("adNetworks", [this] { return Dump(); });
}

AdNetworks::~AdNetworks() {
  engine_.RemovePhaseHook(hook_);
  // An advert that is up has the engine suspended; this resumes it, without calling onClose.
  if (show_ && show_->startedAt >= 0) Suspend(false);
  overlay_.reset();
  primary_.reset();
  video_.reset();
}

double AdNetworks::Now() const {
  return engine_.GetTime().UnscaledTime();
}

void AdNetworks::After(double delay, std::function<void()> fn) {
  timers_.push_back({Now() + std::max(0.0, delay), ++sequence_, std::move(fn)});
}

bool AdNetworks::Chance(double rate) {
  // Drawn before the rate is looked at, so changing a rate does not shift later draws.
  float draw = random_.Value();
  return rate >= 1 || (rate > 0 && draw < rate);
}

void AdNetworks::FrameStart() {
  // Only what was asked before this frame began runs now; answers asked for meanwhile wait for
  // the next frame, so a network never calls back inside a call into it.
  uint64_t last = sequence_;
  double now = Now();
  for (;;) {
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->sequence <= last && it->due <= now + kEpsilon &&
          (due == timers_.end() || it->due < due->due ||
           (it->due == due->due && it->sequence < due->sequence)))
        due = it;
    if (due == timers_.end()) break;
    // The callback may call After, which can reallocate the vector, so it is moved out and its
    // entry erased before it runs. The search above starts afresh each round for the same reason.
    auto fn = std::move(due->fn);
    timers_.erase(due);
    fn();
  }

  if (show_ && show_->startedAt >= 0) {
    // Comes before the presses, so a Close handled in the very frame that reaches `length` still
    // counts as finished.
    if (!show_->earned && show_->kind == FullScreenShow::Kind::Rewarded &&
        ShowElapsed() + kEpsilon >= show_->length) {
      show_->earned = true;
      if (show_->onEarned) show_->onEarned();
    }
    if (clickPending_ && show_->onClick) show_->onClick();
    clickPending_ = false;
    Press press = press_;
    press_ = Press::None;
    if (press == Press::Close) {
      bool finished = show_->kind == FullScreenShow::Kind::Interstitial ||
                      (show_->kind == FullScreenShow::Kind::Rewarded
                           ? show_->earned
                           : ShowElapsed() + kEpsilon >= show_->length);
      EndShow(finished);
    } else if (press == Press::Skip) {
      EndShow(false);
    }
  }
  overlay_->Refresh();
}

// This only claims the slot: startedAt stays -1 until StartShow runs at the next frame start.
bool AdNetworks::BeginFullScreen(FullScreenShow show) {
  if (show_) return false;
  show_ = std::make_unique<FullScreenShow>(std::move(show));
  press_ = Press::None;
  clickPending_ = false;
  After(0, [this] { StartShow(); });
  return true;
}

void AdNetworks::StartShow() {
  if (!show_) return;
  show_->startedAt = Now();
  Suspend(true);
  if (show_->onStart) show_->onStart();
}

void AdNetworks::EndShow(bool finished) {
  // Emptying the slot first lets onClose begin another advert, and the game is already resumed
  // when it hears of the close.
  std::unique_ptr<FullScreenShow> show = std::move(show_);
  Suspend(false);
  overlay_->Refresh();
  if (show->onClose) show->onClose(finished);
}

// Must be called in pairs: StartShow suspends, and EndShow or the destructor resumes. The audio
// service is optional.
void AdNetworks::Suspend(bool suspended) {
  engine_.GetTime().SetHeld(suspended);
  if (auto* audio = engine_.FindService<AudioSystem>()) audio->SetPaused(suspended);
  if (suspended) {
    engine_.SendPause(true);
    engine_.SendFocus(false);
  } else {
    engine_.SendPause(false);
    engine_.SendFocus(true);
  }
}

double AdNetworks::ShowElapsed() const {
  return show_ && show_->startedAt >= 0 ? Now() - show_->startedAt : 0;
}

bool AdNetworks::CanClose() const {
  if (!show_ || show_->startedAt < 0) return false;
  switch (show_->kind) {
    case FullScreenShow::Kind::Interstitial:
    case FullScreenShow::Kind::Skippable:
      return ShowElapsed() + kEpsilon >= show_->length;
    case FullScreenShow::Kind::Rewarded:
      return true;
  }
  return false;
}

// With skipAfter 3 and length 6, Skip is offered from 3 s until just before 6 s, where CanClose
// takes over. Both use the same epsilon, so they are never true together.
bool AdNetworks::CanSkip() const {
  if (!show_ || show_->startedAt < 0 || show_->kind != FullScreenShow::Kind::Skippable)
    return false;
  double elapsed = ShowElapsed() + kEpsilon;
  return elapsed >= show_->skipAfter && elapsed < show_->length;
}

void AdNetworks::PressClose() {
  // Judged at the moment of the press and not again at the frame start.
  if (CanClose()) press_ = Press::Close;
}

void AdNetworks::PressSkip() {
  if (CanSkip()) press_ = Press::Skip;
}

void AdNetworks::PressLearnMore() {
  // Kept apart from press_, so a click and a Close made in the same frame both count.
  if (show_ && show_->startedAt >= 0) clickPending_ = true;
}

nlohmann::json AdNetworks::Dump() const {
  return {{"primary", primary_->Dump()}, {"video", video_->Dump()}};
}

}  // namespace pt::ads
