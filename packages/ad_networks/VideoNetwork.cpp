/*
 * Simulates a video advert network whose outcomes follow the delays and rates in AdBehaviour,
 * while AdNetworks supplies the timers, the chances and the full-screen slot. Control runs from
 * Initialize through Load to Show: a successful load sets the placement's flag in ready_, and a
 * show spends it. Loads and repeated Initialize calls that come too early are parked in waiting_
 * and run when initialisation ends, whether it succeeded or failed. Listeners travel through the
 * callbacks as HeldListener copies, but the network is captured as a bare `this`, so it must
 * outlive the callbacks it schedules.
 */
#include "packages/ad_networks/VideoNetwork.h"

#include "packages/ad_networks/AdNetworks.h"

namespace pt::ads {

const char* ToString(ReelAdsInitializationError error) {
  switch (error) {
    case ReelAdsInitializationError::INTERNAL_ERROR:
      return "INTERNAL_ERROR";
    case ReelAdsInitializationError::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case ReelAdsInitializationError::AD_BLOCKER_DETECTED:
      return "AD_BLOCKER_DETECTED";
  }
  // Reached only by a value outside the enum, such as one made by a cast; leaving out a default
  // case lets a compiler warn about an unhandled kind.
  return "UNKNOWN";
}

const char* ToString(ReelAdsLoadError error) {
  switch (error) {
    case ReelAdsLoadError::NOT_INITIALIZED:
      return "NOT_INITIALIZED";
    case ReelAdsLoadError::NO_FILL:
      return "NO_FILL";
    case ReelAdsLoadError::INTERNAL_ERROR:
      return "INTERNAL_ERROR";
    case ReelAdsLoadError::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case ReelAdsLoadError::TIMEOUT:
      return "TIMEOUT";
  }
  return "UNKNOWN";
}

const char* ToString(ReelAdsShowError error) {
  switch (error) {
    case ReelAdsShowError::NOT_READY:
      return "NOT_READY";
    case ReelAdsShowError::NOT_INITIALIZED:
      return "NOT_INITIALIZED";
    case ReelAdsShowError::ALREADY_SHOWING:
      return "ALREADY_SHOWING";
    case ReelAdsShowError::VIDEO_PLAYER_ERROR:
      return "VIDEO_PLAYER_ERROR";
  }
  return "UNKNOWN";
}

const char* ToString(ReelAdsShowCompletionState state) {
  switch (state) {
    case ReelAdsShowCompletionState::SKIPPED:
      return "SKIPPED";
    case ReelAdsShowCompletionState::COMPLETED:
      return "COMPLETED";
    case ReelAdsShowCompletionState::UNKNOWN:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

VideoNetwork::VideoNetwork(AdNetworks& owner, AdBehaviour behaviour)
    : owner_(owner), behaviour_(behaviour) {
  placements_["video"] = PlacementKind::Skippable;
  placements_["rewardedVideo"] = PlacementKind::Rewarded;
}

void VideoNetwork::SetMetaData(const std::string& category, const std::string& key,
                               const std::string& value) {
  metadata_[category][key] = value;
}

void VideoNetwork::SetPlacement(const std::string& placementId, PlacementKind kind) {
  placements_[placementId] = kind;
}

bool VideoNetwork::IsReady(const std::string& placementId) const {
  auto it = ready_.find(placementId);
  return it != ready_.end() && it->second;
}

void VideoNetwork::Initialize(const std::string& gameId, bool testMode,
                              ReelAdsInitializationListener* listener) {
  HeldListener<ReelAdsInitializationListener> held(listener);
  // Only the first call starts anything: the gameId and testMode of a later one are ignored, and a
  // failed network stays Failed.
  if (state_ != State::None) {
    // A second call only learns how the first one ended.
    auto tell = [this, held] {
      auto* l = held.Get();
      if (!l) return;
      if (state_ == State::Ready)
        l->OnInitializationComplete();
      else if (state_ == State::Failed)
        l->OnInitializationFailed(ReelAdsInitializationError::INTERNAL_ERROR,
                                  "The network failed to initialize.");
    };
    // A parked `tell` reads state_ when it runs, so it reports the final outcome, not the state at
    // the time of the call.
    if (state_ == State::Initializing)
      waiting_.push_back(tell);
    else
      owner_.After(0, tell);
    return;
  }
  gameId_ = gameId;
  gameIdSet_ = true;
  testMode_ = testMode;
  state_ = State::Initializing;
  owner_.After(behaviour_.initDelay, [this, held, gameId] {
    bool valid = !gameId.empty();
    // Settled before anyone is told, so a listener that calls Load or Show from its callback
    // already sees the outcome.
    state_ = valid && !behaviour_.initFails ? State::Ready : State::Failed;
    if (auto* l = held.Get()) {
      if (state_ == State::Ready)
        l->OnInitializationComplete();
      else if (!valid)
        l->OnInitializationFailed(ReelAdsInitializationError::INVALID_ARGUMENT,
                                  "The game id is empty.");
      else
        l->OnInitializationFailed(ReelAdsInitializationError::INTERNAL_ERROR,
                                  "The network failed to initialize.");
    }
    // The first caller has been told by now. Parked loads go on to AnswerLoad, which turns them
    // into NOT_INITIALIZED if the state is Failed.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& fn : waiting) fn();
  });
}

void VideoNetwork::Load(const std::string& placementId, ReelAdsLoadListener* listener) {
  ++loads_[placementId];
  HeldListener<ReelAdsLoadListener> held(listener);
  if (state_ == State::None || state_ == State::Initializing) {
    // Nothing here starts initialisation, so a load made in State::None stays unanswered until
    // Initialize is called. The placement is checked only when the queue runs.
    waiting_.push_back([this, placementId, held] { AnswerLoad(placementId, held); });
    return;
  }
  AnswerLoad(placementId, held);
}

void VideoNetwork::AnswerLoad(const std::string& placementId,
                              HeldListener<ReelAdsLoadListener> held) {
  auto fail = [held, placementId](double delay, AdNetworks& owner, ReelAdsLoadError error,
                                  std::string message) {
    owner.After(delay, [held, placementId, error, message] {
      if (auto* l = held.Get()) l->OnReelAdsFailedToLoad(placementId, error, message);
    });
  };
  if (state_ != State::Ready)
    return fail(0, owner_, ReelAdsLoadError::NOT_INITIALIZED, "The network is not initialized.");
  if (!placements_.contains(placementId))
    return fail(0, owner_, ReelAdsLoadError::INVALID_ARGUMENT,
                "No placement '" + placementId + "' in this game.");
  if (behaviour_.loadNeverAnswers) return;
  // Both chances are drawn before an outcome is picked, so each load that gets this far makes the
  // same two Chance calls. The order of the checks then decides: a time-out hides both draws, and
  // an internal error hides a missing fill. With loadDelay 45 the listener gets TIMEOUT after 30;
  // a delay of exactly 30 does not time out.
  bool failed = owner_.Chance(behaviour_.loadErrorRate);
  bool filled = owner_.Chance(behaviour_.fillRate);
  if (behaviour_.loadDelay > kLoadTimeout)
    return fail(kLoadTimeout, owner_, ReelAdsLoadError::TIMEOUT,
                "The load of '" + placementId + "' timed out.");
  if (failed)
    return fail(behaviour_.loadDelay, owner_, ReelAdsLoadError::INTERNAL_ERROR,
                "Internal error while loading '" + placementId + "'.");
  if (!filled)
    return fail(behaviour_.loadDelay, owner_, ReelAdsLoadError::NO_FILL,
                "No fill for '" + placementId + "'.");
  owner_.After(behaviour_.loadDelay, [this, held, placementId] {
    // Set before the listener is called, so it can show the placement from its callback. This is a
    // flag, not a count: two loads finished before a show still allow just one show.
    ready_[placementId] = true;
    if (auto* l = held.Get()) l->OnReelAdsAdLoaded(placementId);
  });
}

void VideoNetwork::Show(const std::string& placementId, ReelAdsShowListener* listener) {
  HeldListener<ReelAdsShowListener> held(listener);
  auto fail = [this, held, placementId](ReelAdsShowError error, std::string message) {
    owner_.After(0, [held, placementId, error, message] {
      if (auto* l = held.Get()) l->OnReelAdsShowFailure(placementId, error, message);
    });
  };
  if (state_ != State::Ready)
    return fail(ReelAdsShowError::NOT_INITIALIZED, "The network is not initialized.");
  // Tested before the load is spent, so a show refused as busy leaves a ready placement ready.
  if (owner_.FullScreenBusy())
    return fail(ReelAdsShowError::ALREADY_SHOWING, "Another ad is showing.");
  if (!IsReady(placementId))
    return fail(ReelAdsShowError::NOT_READY, "'" + placementId + "' is not loaded.");
  // Spent before the player can fail: after VIDEO_PLAYER_ERROR the placement must be loaded again.
  ready_[placementId] = false;
  if (owner_.Chance(behaviour_.showErrorRate))
    return fail(ReelAdsShowError::VIDEO_PLAYER_ERROR, "The video player failed.");

  // The kind is read at show time, so a SetPlacement made after the load takes effect.
  bool rewarded = placements_[placementId] == PlacementKind::Rewarded;
  FullScreenShow show;
  show.kind = rewarded ? FullScreenShow::Kind::Rewarded : FullScreenShow::Kind::Skippable;
  show.network = "video";
  show.name = placementId;
  show.title = rewarded ? "Rewarded video" : "Video";
  show.length = rewarded ? behaviour_.rewardedLength : behaviour_.videoLength;
  show.skipAfter = behaviour_.skipAfter;
  show.onStart = [held, placementId] {
    if (auto* l = held.Get()) l->OnReelAdsShowStart(placementId);
  };
  show.onClick = [held, placementId] {
    if (auto* l = held.Get()) l->OnReelAdsShowClick(placementId);
  };
  // A reward counts only when a Rewarded placement closes with `finished` true. The tallies are
  // updated before the listener hears, and even when it no longer exists.
  show.onClose = [this, held, placementId, rewarded](bool finished) {
    auto state =
        finished ? ReelAdsShowCompletionState::COMPLETED : ReelAdsShowCompletionState::SKIPPED;
    completions_[placementId].push_back(ToString(state));
    if (rewarded && finished) ++rewardsGranted_;
    if (auto* l = held.Get()) l->OnReelAdsShowComplete(placementId, state);
  };
  // Shows that were refused or failed have returned by now and are not counted.
  ++shows_[placementId];
  owner_.BeginFullScreen(std::move(show));
}

nlohmann::json VideoNetwork::Dump() const {
  nlohmann::json showing = nullptr;
  // The full-screen slot is shared through the owner, so the name set in Show tells this network's
  // advert from another's.
  if (const FullScreenShow* s = owner_.Showing(); s && s->network == "video")
    showing = {{"placement", s->name}, {"elapsed", owner_.ShowElapsed()}, {"earned", s->earned}};
  // gameId stays null until Initialize is called, which keeps an unset id apart from an empty one.
  return {{"initialized", state_ == State::Ready},
          {"metadata", metadata_},
          {"gameId", gameIdSet_ ? nlohmann::json(gameId_) : nlohmann::json()},
          {"testMode", testMode_},
          {"loads", loads_},
          {"shows", shows_},
          {"rewardsGranted", rewardsGranted_},
          {"completions", completions_},
          {"showing", showing}};
}

}  // namespace pt::ads
