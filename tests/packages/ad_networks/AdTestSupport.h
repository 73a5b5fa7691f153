/*
 * Gives the advert tests a headless engine with the networks installed and a component that
 * records callbacks as text. A test calls Primary() or Video(), runs frames, presses overlay
 * buttons and then compares the recorded lines or its own event list. Results are delivered as
 * frames run, so a test has to run at least one after a call before it looks for the answer. The
 * engine, the journal and the log capture are built anew for each test.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "packages/ad_networks/AdNetworks.h"
#include "packages/ad_networks/PrimaryNetwork.h"
#include "packages/ad_networks/ReelAds.h"
#include "packages/ad_networks/VideoNetwork.h"
#include "tests/support/TestSupport.h"

namespace ads_test {

// Writes down everything the networks and the app tell it, with the frame it came in.
class Journal : public pt::Component,
                public pt::ads::ReelAdsInitializationListener,
                public pt::ads::ReelAdsLoadListener,
                public pt::ads::ReelAdsShowListener {
 public:
  static void Reflect(pt::TypeBuilder<Journal>&) {}
  std::vector<std::string> lines;
  void Note(const std::string& line) {
    // Initialisation that completes in frame 15 gives "15 init". Tests compare whole strings, so a
    // change of format here breaks them.
    lines.push_back(std::to_string(GetEngine().GetTime().FrameCount()) + " " + line);
  }
  void OnInitializationComplete() override { Note("init"); }
  void OnInitializationFailed(pt::ads::ReelAdsInitializationError e,
                              const std::string& m) override {
    // The message is kept here, whereas the load and show failures below record just the placement
    // and the error's name.
    Note(std::string("init failed ") + ToString(e) + " " + m);
  }
  void OnReelAdsAdLoaded(const std::string& p) override { Note("loaded " + p); }
  void OnReelAdsFailedToLoad(const std::string& p, pt::ads::ReelAdsLoadError e,
                             const std::string&) override {
    Note("load failed " + p + " " + ToString(e));
  }
  void OnReelAdsShowFailure(const std::string& p, pt::ads::ReelAdsShowError e,
                            const std::string&) override {
    Note("show failed " + p + " " + ToString(e));
  }
  void OnReelAdsShowStart(const std::string& p) override { Note("start " + p); }
  void OnReelAdsShowClick(const std::string& p) override { Note("click " + p); }
  void OnReelAdsShowComplete(const std::string& p, pt::ads::ReelAdsShowCompletionState s) override {
    Note("complete " + p + " " + ToString(s));
  }
  void OnApplicationPause(bool paused) override { Note(paused ? "app pause" : "app resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "app focus" : "app focus-lost"); }
};

class AdNetworksTest : public ::testing::Test {
 protected:
  void SetUp() override { Install(pt::ads::AdNetworksSettings{}); }

  void Install(pt::ads::AdNetworksSettings settings) {
    engine.SetService(std::make_unique<pt::ads::AdNetworks>(engine, settings));
  }
  // Looked up at each call, so that it finds the networks of the latest Install.
  pt::ads::AdNetworks& Networks() { return pt::ads::AdNetworks::Of(engine); }
  pt::ads::PrimaryNetwork& Primary() { return Networks().Primary(); }
  pt::ads::VideoNetwork& Video() { return Networks().Video(); }
  int Frame() { return static_cast<int>(engine.GetTime().FrameCount()); }
  // Runs frames until `done` holds; the frame it first held, or -1.
  template <class F>
  int RunUntil(F done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      // A frame runs before the first check, so a condition that already holds still costs one
      // frame.
      engine.Frame();
      if (done()) return Frame();
    }
    return -1;
  }
  // Presses one of the full-screen advert's buttons as a tap does.
  bool Press(const std::string& button) {
    pt::GameObject* o = Overlay("FullScreen/" + button);
    // A missing or inactive button gives false, which is how tests check that Close or Skip is not
    // offered yet.
    if (!o || !o->ActiveInHierarchy()) return false;
    o->GetComponent<pt::Button>()->Press();
    return true;
  }
  // An object of the overlay by path below "AdNetworks", inactive ones too.
  pt::GameObject* Overlay(const std::string& path) {
    pt::GameObject* root = engine.FindObject("AdNetworks");
    pt::Transform* t = root ? root->GetTransform().Find(path) : nullptr;
    return t ? &t->GetGameObject() : nullptr;
  }

  // Members are built in this order and destroyed in reverse: the log capture outlives the engine,
  // and the journal needs the engine to exist first.
  pt::test::LogCapture log;
  pt::Engine engine{pt::test::HeadlessConfig()};
  Journal* journal = engine.CreateObject("Journal")->AddComponent<Journal>();
};

}  // namespace ads_test
