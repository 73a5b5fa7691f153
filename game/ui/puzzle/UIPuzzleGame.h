#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace pt {
class AudioSource;
class Image;
class Text;
}  // namespace pt

// The puzzle screen of "PuzzleGame": pause, resume, restart, the peek at the whole picture,
// the time-up and solved panels (the solved one recommends a sibling app whose store page the
// download button opens), and the way back to the puzzle menu.
class UIPuzzleGame : public pt::Component {
 public:
  pt::Handle<pt::GameObject> PausePanel;
  pt::Handle<pt::GameObject> FailedPanel;
  pt::Handle<pt::GameObject> SuccessPanel;
  pt::Handle<pt::GameObject> PeekPanel;
  pt::Handle<pt::GameObject> FireWorks;
  pt::Handle<pt::Text> GameNameText;
  pt::Handle<pt::Image> GameIconImage;
  pt::Handle<pt::AudioSource> MusicSource;
  pt::Handle<pt::AudioSource> SoundSource;
  pt::AudioClipPtr victoryClip;
  std::vector<pt::SpriteRef> GameIcons;
  std::string LinkUrl;
  int IconId = 0;
  std::string GameName;
  // Shown instead of the board when there is no picture to cut ("Picture not found").
  pt::Handle<pt::GameObject> MissingPicturePanel;
  pt::AudioClipPtr ClickClip;  // the screen's buttons, over the sound player

  static void Reflect(pt::TypeBuilder<UIPuzzleGame>& t);
  void Start() override;

  void PauseGame();
  void ResumeGame();
  void ResetGame();
  void ShowPeek();
  void HidePeek();
  void ExitGame();
  void GameFailed();
  void GameFinished();
  void DownLoad();
  void GetLinkID();
  void PlayClick();

 private:
  void SetTimeScale(float scale);
  static void Show(const pt::Handle<pt::GameObject>& panel, bool show);
};
