#pragma once
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/ui/CoinVideoScreen.h"
#include "packages/gallery/GallerySelector.h"

// The scene selection ("SelectScene"): the chosen dog's portrait, level, health and
// experience, the coins, and a swipeable gallery of play areas; the area nearest the centre is
// the current page, with its price and either Play (unlocked) or Unlock. Leads back to the
// menu and on to the puzzle.
class SelectSceneUI : public CoinVideoScreen {
 public:
  static constexpr const char* kRewardKey = "SelectUIRewardCoin";
  static constexpr const char* kPortraitPath = "OutDoor/Player";

  pt::Handle<pt::Image> playerIcon;
  pt::Handle<pt::Text> playerLevel;
  pt::Handle<pt::Slider> healthSlider;
  pt::Handle<pt::Slider> LevelExpSlider;
  pt::Handle<pt::GallerySelector> selectManager;
  std::vector<std::string> sceneNames;
  pt::Handle<pt::GameObject> playBtn;
  pt::Handle<pt::GameObject> unlockSceneBtn;
  pt::Handle<pt::Text> priceText;
  std::vector<int> prices;
  int currentPage = 0;

  SelectSceneUI() : CoinVideoScreen(kRewardKey) {}
  static void Reflect(pt::TypeBuilder<SelectSceneUI>& t);
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PlayButtonClick();
  void BuyButtonClick();
  void UpdateLockObj();
  void BackGameScene();
  void PuzzleGameScene();
  void HideVideoPanel();
  void ShowVideo();

 private:
  int Nearest() const;
  // Price and buttons of area `page`.
  void ShowPage(int page);
  bool Unlocked(int page) const;
  bool InBuild(int page) const;
};
