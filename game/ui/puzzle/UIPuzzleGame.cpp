/*
 * Drives the puzzle screen's panels, its pause and the app recommended once the puzzle is solved.
 * Start resolves the recommendation from the stored picture name through GetLinkID, which fills
 * LinkUrl, IconId and GameName. GameFinished later shows the icon and name, and DownLoad opens the
 * link, so both depend on that earlier lookup. Pausing works through the engine's time scale, so
 * the ways out of the pause panel set it back to 1.
 */
#include "game/ui/puzzle/UIPuzzleGame.h"

#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/StoreLink.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/ui/AdsAccess.h"
#include "game/ui/puzzle/JigPuzzleController.h"
#include "game/ui/puzzle/PuzzleRecommendations.h"

PT_REGISTER_COMPONENT(UIPuzzleGame);

void UIPuzzleGame::Reflect(pt::TypeBuilder<UIPuzzleGame>& t) {
  t.Field("PausePanel", &UIPuzzleGame::PausePanel)
      .Field("FailedPanel", &UIPuzzleGame::FailedPanel)
      .Field("SuccessPanel", &UIPuzzleGame::SuccessPanel)
      .Field("PeekPanel", &UIPuzzleGame::PeekPanel)
      .Field("FireWorks", &UIPuzzleGame::FireWorks)
      .Field("GameNameText", &UIPuzzleGame::GameNameText)
      .Field("GameIconImage", &UIPuzzleGame::GameIconImage)
      .Field("MusicSource", &UIPuzzleGame::MusicSource)
      .Field("SoundSource", &UIPuzzleGame::SoundSource)
      .Field("victoryClip", &UIPuzzleGame::victoryClip)
      .Field("GameIcons", &UIPuzzleGame::GameIcons)
      .Field("LinkUrl", &UIPuzzleGame::LinkUrl)
      .Field("IconId", &UIPuzzleGame::IconId)
      .Field("GameName", &UIPuzzleGame::GameName)
      .Field("MissingPicturePanel", &UIPuzzleGame::MissingPicturePanel)
      .Field("ClickClip", &UIPuzzleGame::ClickClip)
      .Method("PlayClick", &UIPuzzleGame::PlayClick)
      .Method("PauseGame", &UIPuzzleGame::PauseGame)
      .Method("ResumeGame", &UIPuzzleGame::ResumeGame)
      .Method("ResetGame", &UIPuzzleGame::ResetGame)
      .Method("ShowPeek", &UIPuzzleGame::ShowPeek)
      .Method("HidePeek", &UIPuzzleGame::HidePeek)
      .Method("ExitGame", &UIPuzzleGame::ExitGame)
      .Method("GameFailed", &UIPuzzleGame::GameFailed)
      .Method("GameFinished", &UIPuzzleGame::GameFinished)
      .Method("DownLoad", &UIPuzzleGame::DownLoad)
      .Method("GetLinkID", &UIPuzzleGame::GetLinkID);
}

// Panels are optional: an unbound handle is skipped, so callers need no checks of their own.
void UIPuzzleGame::Show(const pt::Handle<pt::GameObject>& panel, bool show) {
  if (panel) panel->SetActive(show);
}

void UIPuzzleGame::SetTimeScale(float scale) {
  GetEngine().GetTime().SetTimeScale(scale);
}

void UIPuzzleGame::Start() {
  ads_access::ShowBottomBanner();
  SetTimeScale(1);
  GetLinkID();
  const auto* board = GetEngine().FindObjectOfType<JigPuzzleController>();
  // The notice needs a board that reports no picture; with no board in the scene the panel is
  // hidden as well.
  Show(MissingPicturePanel, board && !board->HasPicture());
}

// Works in two passes: the fallback app's link is set first, then replaced if the table has a row
// for the picture. Without a row the method returns early, and IconId and GameName keep the values
// they already had.
void UIPuzzleGame::GetLinkID() {
  std::string name = PlayerPrefsKey::Store().GetString(PlayerPrefsKey::kPuzzleTextureName, "1");
  pt::Engine& engine = GetEngine();
  PuzzleRecommendations table = PuzzleRecommendations::Load(engine.GetResources());
  LinkUrl = StoreLink::AppPage(engine.GetSettings(), table.fallback.id);
  pt::Log::Info("LinkName = " + name);
  const PuzzleRecommendations::App* row = table.Find(name);
  if (!row) return;
  // Keys are the pictures' numbers: row "k" shows icon k - 1.
  int number = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  // The whole name has to be a number of at least 1: "3" gives IconId 2, while "3a" stops before
  // the end and "0" fails the range, so both leave IconId alone. The link and name below are still
  // taken from the row.
  if (ec == std::errc() && end == name.data() + name.size() && number >= 1) IconId = number - 1;
  LinkUrl = StoreLink::AppPage(engine.GetSettings(), row->id);
  GameName = row->name;
}

void UIPuzzleGame::PauseGame() {
  SetTimeScale(0);
  Show(PausePanel, true);
}

void UIPuzzleGame::ResumeGame() {
  SetTimeScale(1);
  Show(PausePanel, false);
}

// Clears the pause and the time-up panel only; the board itself is not touched here.
void UIPuzzleGame::ResetGame() {
  SetTimeScale(1);
  Show(PausePanel, false);
  Show(FailedPanel, false);
}

// Peeking ends the pause, so HidePeek has just its own panel to close and play is already running.
void UIPuzzleGame::ShowPeek() {
  SetTimeScale(1);
  Show(PausePanel, false);
  Show(PeekPanel, true);
}

void UIPuzzleGame::HidePeek() {
  Show(PeekPanel, false);
}

void UIPuzzleGame::GameFailed() {
  Show(FailedPanel, true);
}

void UIPuzzleGame::GameFinished() {
  Show(SuccessPanel, true);
  if (GameIconImage) {
    // With 5 icons, index 4 is the last one known; 5 or a negative index yields a null sprite. The
    // range check comes before the cast to size_t, which would turn a negative index into a huge
    // one.
    bool known = IconId >= 0 && IconId < static_cast<int>(GameIcons.size());
    GameIconImage->sprite = known ? GameIcons[static_cast<size_t>(IconId)] : nullptr;
    // No icon for that index: an empty place, not a blank box.
    GameIconImage->SetEnabled(known && GameIconImage->sprite != nullptr);
  }
  if (GameNameText) GameNameText->SetText(GameName);
  if (SoundSource && victoryClip) SoundSource->PlayOneShot(victoryClip);
  Show(FireWorks, true);
}

void UIPuzzleGame::DownLoad() {
  GetEngine().App().OpenURL(LinkUrl);
}

void UIPuzzleGame::ExitGame() {
  // Exit can come from the pause panel, where the scale is 0, so time is set running again before
  // leaving.
  SetTimeScale(1);
  ads_access::HideBanners();
  ads_access::ShowInterstitial(GetEngine(), "PuzzleMenu");
}

void UIPuzzleGame::PlayClick() {
  if (SoundSource && ClickClip) SoundSource->PlayOneShot(ClickClip);
}
