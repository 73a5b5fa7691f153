#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace pt::ads {

// How one substitute network answers: the "adNetworks" section of assets/settings.json,
// {"primary": {...}, "video": {...}}. Times are seconds of unscaled time; rates are chances in
// 0..1, drawn from the networks' own random source.
struct AdBehaviour {
  double initDelay = 0.5;             // initialisation completes this long after it is asked
  bool initFails = false;             // initialisation fails (the video network reports it)
  double loadDelay = 1.0;             // a load answers this long after it is asked
  double fillRate = 1;                // chance that an answered load has an ad
  double loadErrorRate = 0;           // chance that a load answers with an error instead
  bool loadNeverAnswers = false;      // loads are never answered
  double showErrorRate = 0;           // chance that a show fails before anything appears
  double expireAfter = 3600;          // a loaded full-screen ad can be shown this long
  double interstitialCloseAfter = 3;  // an interstitial offers "Close" after this long
  double rewardedLength = 6;          // a rewarded ad earns its reward after this long
  double skipAfter = 3;               // a skippable video offers "Skip" after this long
  double videoLength = 6;             // a skippable video ends after this long

  // Reads the keys present in `j` over the defaults; a key of the wrong kind or out of range is
  // named in `error` (all of them, one a line) and keeps its default.
  static AdBehaviour FromJson(const nlohmann::json& j, std::string& error);
  nlohmann::json ToJson() const;
};

// The settings of both networks from the whole settings file (its "adNetworks" section).
struct AdNetworksSettings {
  AdBehaviour primary, video;
  static AdNetworksSettings FromSettings(const nlohmann::json& settings, std::string& error);
};

// The names --ads accepts, in the order docs/ads.md lists them.
const char* const* AdsPresetNames();
// Writes the preset's behaviour into both networks of the settings file's "adNetworks"
// section (made when missing): "fill" (every load fills, the default), "empty" (no fill),
// "fail" (load errors; the video network's initialisation fails), "showfail" (shows fail),
// "slow" (loads take 20 s), "never" (loads never answer). False with `error` for other names.
bool ApplyAdsPreset(nlohmann::json& settings, const std::string& preset, std::string& error);

}  // namespace pt::ads
