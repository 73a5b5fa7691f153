#pragma once
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace pt::ads {

// The video network's kinds; each prints by its name (ToString).
enum class ReelAdsInitializationError { INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class ReelAdsLoadError { NOT_INITIALIZED, NO_FILL, INTERNAL_ERROR, INVALID_ARGUMENT, TIMEOUT };
enum class ReelAdsShowError { NOT_READY, NOT_INITIALIZED, ALREADY_SHOWING, VIDEO_PLAYER_ERROR };
enum class ReelAdsShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };

const char* ToString(ReelAdsInitializationError error);
const char* ToString(ReelAdsLoadError error);
const char* ToString(ReelAdsShowError error);
const char* ToString(ReelAdsShowCompletionState state);

// The three listener roles. A listener is held by handle: it must also be a scene object or a
// component, and once destroyed it is dropped without a call.
class ReelAdsInitializationListener {
 public:
  virtual ~ReelAdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(ReelAdsInitializationError error,
                                      const std::string& message) = 0;
};

class ReelAdsLoadListener {
 public:
  virtual ~ReelAdsLoadListener() = default;
  virtual void OnReelAdsAdLoaded(const std::string& placementId) = 0;
  virtual void OnReelAdsFailedToLoad(const std::string& placementId, ReelAdsLoadError error,
                                     const std::string& message) = 0;
};

class ReelAdsShowListener {
 public:
  virtual ~ReelAdsShowListener() = default;
  virtual void OnReelAdsShowFailure(const std::string& placementId, ReelAdsShowError error,
                                    const std::string& message) = 0;
  virtual void OnReelAdsShowStart(const std::string& placementId) = 0;
  virtual void OnReelAdsShowClick(const std::string& placementId) = 0;
  virtual void OnReelAdsShowComplete(const std::string& placementId,
                                     ReelAdsShowCompletionState state) = 0;
};

// A listener held by handle: Get() is null once its object is destroyed.
template <class L>
class HeldListener {
 public:
  HeldListener() = default;
  explicit HeldListener(L* listener) {
    if (!listener) return;
    Object* object = dynamic_cast<Object*>(listener);
    if (!object) {
      Log::Error("An ad listener must be a scene object or a component; it is not called");
      return;
    }
    life_ = object->Life();
    listener_ = listener;
  }
  L* Get() const { return life_ && life_->alive ? listener_ : nullptr; }

 private:
  std::shared_ptr<LifeToken> life_;
  L* listener_ = nullptr;
};

}  // namespace pt::ads
