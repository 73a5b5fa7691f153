/*
 * Draws the adverts as UI objects and keeps them in step with the networks. Refresh builds the
 * object tree when a main piece of it is missing, then copies the state of the banners and of the
 * full-screen advert into it. No advert state is kept here: it is read from the networks each
 * time, and the buttons hand taps back to them. The animation is computed from unscaled time
 * alone, so the same moment gives the same picture.
 */
#include "packages/ad_networks/AdOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/WidgetFactory.h"
#include "packages/ad_networks/AdNetworks.h"
#include "packages/ad_networks/PrimaryNetwork.h"

namespace pt::ads {
namespace {

constexpr int kSortingOrder = 30000;  // above every screen of the game
constexpr double kPi = 3.14159265358979323846;

using widgets::Box;
using widgets::Label;
using widgets::Place;
using widgets::PushButton;

Place Centre(Vec2 position, Vec2 size) {
  return Place::At(Vec2(0.5f), position, size);
}
Place Corner(Vec2 anchor, Vec2 position, Vec2 size) {
  return Place::At(anchor, position, size);
}
Place Fill() {
  return Place::Fill();
}

// The yellow "Test ad" mark every advert carries.
void TestMark(GameObject& parent, const Place& p, int textSize) {
  GameObject* mark = Box(parent, "TestAd", p, theme::kCoin, theme::kSmallRadius);
  Label(*mark, "Label", "Test ad", textSize, theme::kText, true);
}

float Seconds(double t) {
  return static_cast<float>(t);
}

}  // namespace

AdOverlay::AdOverlay(AdNetworks& networks) : networks_(networks) {}

AdOverlay::~AdOverlay() {
  // The root may have been destroyed already, which leaves the handle empty.
  if (root_) networks_.GetEngine().Destroy(root_.Get());
}

void AdOverlay::Build() {
  Engine& engine = networks_.GetEngine();
  GameObject* root = engine.CreateObject("AdNetworks");
  root->DontDestroyOnLoad();
  int uiLayer = engine.GetSettings().LayerIndex("UI");
  // A negative index means the project has no such layer; the root then stays on the layer it was
  // created with.
  if (uiLayer >= 0) root->SetLayer(uiLayer);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  // The scaler makes the sizes in this file units of the reference resolution, not screen pixels.
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = theme::kReferenceResolution;
  scaler->matchWidthOrHeight = theme::kReferenceMatch;
  root->AddComponent<RectTransform>();
  root_ = root;
  top_ = BuildBanner(*root, "BannerTop", true);
  bottom_ = BuildBanner(*root, "BannerBottom", false);
  BuildFullScreen(*root);
}

AdOverlay::Banner AdOverlay::BuildBanner(GameObject& parent, const std::string& name, bool top) {
  // The one number that mirrors the strip: at 1 it spans the top edge and its accent line sits at
  // 0, the strip's lower side; at 0 both swap. The height of 50 only holds until RefreshBanner
  // sets the real one.
  float edge = top ? 1.0f : 0.0f;
  Place strip{Vec2(0, edge), Vec2(1, edge), Vec2(0.5f, edge), Vec2(0), Vec2(0, 50)};
  GameObject* o = Box(parent, name, strip, theme::kPanel, 0, true);
  AdPosition position = top ? AdPosition::Top : AdPosition::Bottom;
  // The banner is looked up at the tap, because one strip serves whichever banner is visible at
  // its position.
  o->AddComponent<Button>()->onClick.AddListener([this, position] {
    if (auto banner = networks_.Primary().VisibleBanner(position))
      networks_.After(0, [banner] {
        // The event waits for the next frame start, and the game may destroy the banner in
        // between, so this is tested again.
        if (!banner->Destroyed()) banner->OnAdClicked.Invoke();
      });
  });
  Banner b;
  b.root = o;
  b.rect = o->GetComponent<RectTransform>();
  // A thin accent line on the side facing the game.
  Box(*o, "Edge", {Vec2(0, 1 - edge), Vec2(1, 1 - edge), Vec2(0.5f, 1 - edge), Vec2(0), Vec2(0, 4)},
      theme::kAccent, 0);
  TestMark(*o, {Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(16, 0), Vec2(110, 34)},
           theme::kCaption - 4);
  // A transparent holder 300 units narrower than the strip. That leaves 150 on each side: the mark
  // on the left ends at 16 + 110 = 126, and the ball rolls on the right.
  GameObject* title =
      Box(*o, "Title", {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(-300, 0)}, Vec4(0), 0);
  b.title = Label(*title, "Label", "Pawtown friends: play fetch in the park!", theme::kCaption,
                  theme::kText, true);
  b.ball = Box(*o, "Ball", Corner(Vec2(0, 0.5f), Vec2(0), Vec2(26)), theme::kAccent, 13)
               ->GetComponent<RectTransform>();
  // Hidden until RefreshBanner finds a visible banner.
  o->SetActive(false);
  return b;
}

void AdOverlay::BuildFullScreen(GameObject& parent) {
  GameObject* o = Box(parent, "FullScreen", Fill(), theme::kWater, 0, true);
  fullScreen_ = o;
  // The advert itself: a sunny park with a bouncing ball, in the game's palette.
  Box(*o, "Sun", Corner(Vec2(1, 1), Vec2(-260, -90), Vec2(150)), theme::kCoin, 75);
  cloud_ = Box(*o, "Cloud", Corner(Vec2(0, 1), Vec2(200, -140), Vec2(220, 64)), theme::kPanel, 32)
               ->GetComponent<RectTransform>();
  // Each hill is a circle, its radius half its size, sunk below the bottom edge.
  Box(*o, "HillLeft", Corner(Vec2(0, 0), Vec2(-200, -700), Vec2(1100)), theme::kGood, 550);
  Box(*o, "HillRight", Corner(Vec2(1, 0), Vec2(300, -760), Vec2(1200)), theme::kGood, 600);
  ballShadow_ =
      Box(*o, "BallShadow", Corner(Vec2(0.5f, 0), Vec2(0, 150), Vec2(90, 18)), theme::kScrim, 9)
          ->GetComponent<RectTransform>();
  ball_ = Box(*o, "Ball", Corner(Vec2(0.5f, 0), Vec2(0, 160), Vec2(90)), theme::kAccent, 45)
              ->GetComponent<RectTransform>();
  GameObject* card =
      Box(*o, "Card", Centre(Vec2(0, 110), Vec2(640, 190)), theme::kPanel, theme::kCornerRadius);
  GameObject* title =
      Box(*card, "Title", {Vec2(0, 0.45f), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)}, Vec4(0), 0);
  Label(*title, "Label", "Pawtown Test Ad", theme::kHeadline - 8, theme::kText, true);
  GameObject* kind =
      Box(*card, "Kind", {Vec2(0), Vec2(1, 0.45f), Vec2(0.5f), Vec2(0), Vec2(0)}, Vec4(0), 0);
  // Empty for now; RefreshFullScreen copies the show's title into it.
  kind_ = Label(*kind, "Label", "", theme::kBody, theme::kTextMuted, false);

  TestMark(*o, Corner(Vec2(0, 1), Vec2(24, -24), Vec2(150, 48)), theme::kCaption);
  GameObject* chip =
      Box(*o, "Countdown", Corner(Vec2(1, 1), Vec2(-24, -24), Vec2(260, 60)), theme::kPanel, 30);
  countdownChip_ = chip;
  countdown_ = Label(*chip, "Label", "", theme::kBody, theme::kText, true);

  GameObject* track =
      Box(*o, "Progress", Corner(Vec2(0.5f, 0), Vec2(0, 28), Vec2(520, 14)), theme::kPanelShade, 7);
  progressTrack_ = track;
  // Starts with no width at the track's left end. RefreshFullScreen widens it up to 520, which
  // must stay equal to the track's width above.
  progress_ =
      Box(*track, "Fill", {Vec2(0), Vec2(0, 1), Vec2(0, 0.5f), Vec2(0), Vec2(0)}, theme::kCoin, 7)
          ->GetComponent<RectTransform>();

  Vec2 size = theme::kButtonSize;
  PushButton(*o, "LearnMore", "Learn more", Corner(Vec2(0, 0), Vec2(24, 24), size), theme::kPanel,
             theme::kText, [this] { networks_.PressLearnMore(); });
  // Close and Skip share one place on the screen, which works because CanClose and CanSkip are
  // never true together.
  close_ = PushButton(*o, "Close", "Close", Corner(Vec2(1, 0), Vec2(-24, 24), size), theme::kAccent,
                      theme::kAccentText, [this] { networks_.PressClose(); });
  skip_ = PushButton(*o, "Skip", "Skip", Corner(Vec2(1, 0), Vec2(-24, 24), size), theme::kAccent,
                     theme::kAccentText, [this] { networks_.PressSkip(); });
  o->SetActive(false);
}

void AdOverlay::Refresh() {
  if (!root_ || !fullScreen_ || !top_.root || !bottom_.root) {
    // A tree that lost one of these pieces is dropped whole before the rebuild, so the old remains
    // do not linger beside the new one.
    if (root_) networks_.GetEngine().Destroy(root_.Get());
    Build();
  }
  Engine& engine = networks_.GetEngine();
  const Application& app = engine.App();
  auto* scaler = root_->GetComponent<CanvasScaler>();
  float scale = scaler ? scaler->ScaleFor(app.ScreenWidth(), app.ScreenHeight(), app.Dpi()) : 1;
  // RefreshBanner divides by the scale, so it must not be zero.
  if (scale <= 0) scale = 1;
  double t = networks_.Now();
  RefreshBanner(top_, true, scale, t);
  RefreshBanner(bottom_, false, scale, t);
  RefreshFullScreen(t);
}

void AdOverlay::RefreshBanner(Banner& banner, bool top, float scale, double t) {
  auto shown = networks_.Primary().VisibleBanner(top ? AdPosition::Top : AdPosition::Bottom);
  if (banner.root->ActiveSelf() != (shown != nullptr)) banner.root->SetActive(shown != nullptr);
  if (!shown) return;
  // The network gives screen pixels while the layout wants canvas units: 100 pixels at a scale of
  // 2 make a strip of 50 units, with a title size of 17.
  float height = shown->GetHeightInPixels() / scale;
  banner.rect->sizeDelta = Vec2(0, height);
  if (banner.title) banner.title->fontSize = static_cast<int>(std::round(height * 0.34f));
  // The ball rolls to and fro across the strip's free right-hand part.
  float width = banner.rect->Size().x;
  // Runs between 0 and 1 and back every 4 seconds, which moves the ball between 140 and 40 units
  // from the strip's right end.
  float swing = static_cast<float>(0.5 + 0.5 * std::sin(t * kPi * 0.5));
  if (banner.ball) banner.ball->anchoredPosition = Vec2(width - 140 + swing * 100, 0);
}

void AdOverlay::RefreshFullScreen(double t) {
  const FullScreenShow* show = networks_.Showing();
  // An advert that has claimed the slot but not started yet is not drawn.
  bool up = show && show->startedAt >= 0;
  if (fullScreen_->ActiveSelf() != up) fullScreen_->SetActive(up);
  if (!up) return;
  double elapsed = networks_.ShowElapsed();
  double left = std::max(0.0, show->length - elapsed);
  // The small deduction keeps rounding noise from adding a second: 2.0000001 s left reads 2, while
  // 2.1 s reads 3.
  int secondsLeft = static_cast<int>(std::ceil(left - 1e-6));
  kind_->text = show->title;
  std::string countdown;
  switch (show->kind) {
    case FullScreenShow::Kind::Interstitial:
      countdown = secondsLeft > 0 ? "Close in " + std::to_string(secondsLeft) : "";
      break;
    case FullScreenShow::Kind::Rewarded:
      countdown = show->earned ? "Reward earned" : "Reward in " + std::to_string(secondsLeft);
      break;
    case FullScreenShow::Kind::Skippable: {
      // With skipAfter 3 and length 6, the text is "Skip in 2" at 1.2 s and "Ends in 3" at 3 s.
      // When skipAfter is not below length no skip is ever offered, so only the end is counted
      // down.
      double toSkip = show->skipAfter - elapsed;
      if (secondsLeft <= 0)
        countdown = "";
      else if (toSkip > 1e-6 && show->skipAfter < show->length)
        countdown = "Skip in " + std::to_string(static_cast<int>(std::ceil(toSkip - 1e-6)));
      else
        countdown = "Ends in " + std::to_string(secondsLeft);
      break;
    }
  }
  countdown_->text = countdown;
  // An empty countdown hides the whole chip, not just its text.
  countdownChip_->SetActive(!countdown.empty());
  close_->SetActive(networks_.CanClose());
  skip_->SetActive(networks_.CanSkip());
  // The test of the length also guards the division below against zero.
  bool timed = show->kind != FullScreenShow::Kind::Interstitial && show->length > 0;
  progressTrack_->SetActive(timed);
  if (timed) {
    // Capped because an advert stays up after its length until it is closed. At 3 s of 6 the bar
    // is 260 units wide.
    float done = static_cast<float>(std::min(1.0, elapsed / show->length));
    progress_->sizeDelta = Vec2(520 * done, 0);
  }
  // A ball bouncing across the park, squashed a little as it lands.
  float bounce = static_cast<float>(std::fabs(std::sin(t * kPi * 1.2)));
  // Swings 360 units to either side of the middle, there and back in 8 seconds.
  float x = static_cast<float>(std::sin(t * kPi * 0.25)) * 360;
  ball_->anchoredPosition = Vec2(x, 160 + bounce * 140);
  // On the ground, with bounce 0, the ball is 100 wide and 80 high; at the top of its flight it is
  // 90 by 90.
  ball_->sizeDelta = Vec2(90 + (1 - bounce) * 10, 90 - (1 - bounce) * 10);
  ballShadow_->anchoredPosition = Vec2(x, 150);
  // The shadow narrows from 90 to 50 units as the ball rises.
  ballShadow_->sizeDelta = Vec2(90 - bounce * 40, 18);
  // Drifts 20 units a second and jumps back to its start after 900 units, every 45 seconds.
  cloud_->anchoredPosition = Vec2(200 + Seconds(std::fmod(t * 20, 900)), -140);
}

}  // namespace pt::ads
