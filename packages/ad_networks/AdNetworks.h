#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "packages/ad_networks/AdBehaviour.h"
#include "packages/ad_networks/FullScreenShow.h"

namespace pt::ads {

class PrimaryNetwork;
class VideoNetwork;
class AdOverlay;

// The game's two ad networks, as substitutes that behave to the game as real ones do and send
// nothing anywhere: the primary network (banners, interstitials, rewarded ads) and the video
// network (placements "video" and "rewardedVideo"). One service per engine; a test replaces it
// with engine.SetService(std::make_unique<AdNetworks>(engine, settings)) before the game
// touches it.
//
// Everything a network tells the game arrives on the main thread at the start of a frame (from
// this service's input-phase hook), never inside a call the game makes into a network. Delays
// run on unscaled time, so headless runs answer on exact frames. Fill, errors and delays come
// from the networks' own random source, seeded from the engine's seed, so the game's own draws
// never shift what the networks answer (and the other way round).
//
// The adverts are drawn on the overlay "AdNetworks", a canvas above every screen that survives
// scene changes. While a full-screen advert shows, the game stands still as on a phone whose
// advert covers the app: it gets the pause and focus-lost events, game time is held, its sound
// pauses; all of it comes back, with resume and focus, when the advert closes.
class AdNetworks : public Service {
 public:
  // Behaviour from the engine's settings file ("adNetworks"); problems are logged.
  explicit AdNetworks(Engine& engine);
  AdNetworks(Engine& engine, AdNetworksSettings settings);
  ~AdNetworks() override;

  static AdNetworks& Of(Engine& engine) { return engine.GetService<AdNetworks>(); }

  PrimaryNetwork& Primary() { return *primary_; }
  VideoNetwork& Video() { return *video_; }
  Engine& GetEngine() { return engine_; }

  // --- Shared by both networks ---------------------------------------------------------------
  // Runs `fn` at the start of the first frame at least `delay` seconds of unscaled time from
  // now (0: the next frame), in the order asked.
  void After(double delay, std::function<void()> fn);
  // A chance in 0..1 drawn from the networks' random source (one draw whatever the rate).
  bool Chance(double rate);
  double Now() const;

  // One full-screen advert at a time. False when one is showing or about to.
  bool FullScreenBusy() const { return show_ != nullptr; }
  // Takes the screen at the next frame start; false (and nothing happens) when it is busy.
  bool BeginFullScreen(FullScreenShow show);
  const FullScreenShow* Showing() const { return show_.get(); }
  // What the player does on the advert (the overlay's buttons call these; so may tests). Each
  // takes effect at the next frame start; taps that the advert does not offer are ignored.
  void PressClose();
  void PressSkip();
  void PressLearnMore();
  // Seconds the current full-screen advert has been up, 0 when none.
  double ShowElapsed() const;
  bool CanClose() const;
  bool CanSkip() const;

  // The "adNetworks" section of the state dump.
  nlohmann::json Dump() const;

 private:
  struct Timer {
    double due;
    uint64_t sequence;
    std::function<void()> fn;
  };
  void FrameStart();
  void StartShow();
  void EndShow(bool finished);
  void Suspend(bool suspended);

  Engine& engine_;
  Random random_;
  int hook_ = 0;
  uint64_t sequence_ = 0;
  std::vector<Timer> timers_;
  std::unique_ptr<FullScreenShow> show_;
  enum class Press { None, Close, Skip };
  Press press_ = Press::None;
  bool clickPending_ = false;
  std::unique_ptr<PrimaryNetwork> primary_;
  std::unique_ptr<VideoNetwork> video_;
  std::unique_ptr<AdOverlay> overlay_;
};

}  // namespace pt::ads
