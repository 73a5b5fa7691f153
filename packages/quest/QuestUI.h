#pragma once
#include <deque>
#include <functional>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace pt {

class QuestGiver;
class CanvasGroup;
class Image;

// The quests' screen layer (template "Quest/QuestUI"): a giver's dialogue, the journal window,
// the Talk and Journal buttons and the toasts. Its parts are built in code when it is
// created, under fixed names: QuestUI/DialoguePanel, QuestUI/JournalWindow, QuestUI/TalkButton,
// QuestUI/JournalButton and QuestUI/Toast. While a window is open the on-screen controls are
// off, so the dog stands still.
class QuestUI : public Component {
 public:
  AudioClipPtr newQuestClip;   // a quest becomes active
  AudioClipPtr questDoneClip;  // a quest is completed
  float toastSeconds = 2.6f;

  static void Reflect(TypeBuilder<QuestUI>& t);
  // The scene's quest screen, or null.
  static QuestUI* In(Engine& engine);
  // The game tells whether its HUD has a journal button of its own; this one hides then.
  static std::function<bool()>& HudHasJournal();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OpenDialogue(QuestGiver& giver);
  // Shows the open dialogue's offers and progress again (after an accept or a change).
  void RefreshDialogue();
  void CloseDialogue();
  bool DialogueOpen() const;
  // "Not now": the offer leaves this dialogue.
  void Decline(const std::string& questId);

  void OpenJournal();
  void CloseJournal();
  bool JournalOpen() const;

  // The giver in talking range shows the Talk button; null, or the giver leaving, hides it.
  void OfferTalk(QuestGiver* giver);
  void WithdrawTalk(const QuestGiver* giver);
  QuestGiver* TalkingTo() const { return talkGiver_.Get(); }

  // Queues a toast: shown one at a time for `toastSeconds`, with its sound as it appears.
  void Toast(const std::string& headline, const std::string& detail, const Vec4& accent,
             const AudioClipPtr& sound);
  // The toast on screen now ("" when none), for the game's checks and tests.
  std::string ToastHeadline() const;

  // Bound to the buttons.
  void Talk();
  void ShowJournal();

 private:
  struct PendingToast {
    std::string headline, detail;
    Vec4 accent;
    AudioClipPtr sound;
  };
  struct Window {
    Handle<GameObject> root, card, content;
    Handle<Text> title, subtitle;
  };
  void Build();
  Window BuildWindow(const std::string& name, bool withPortrait, std::function<void()> onClose);
  void BuildToast();
  void ClearContent(Window& w);
  void FitCard(Window& w);
  void FillJournal();
  void WindowsChanged();
  void ShowNextToast();

  Window dialogue_, journal_;
  Handle<GameObject> talkButton_, journalButton_, toast_;
  Handle<Text> toastHeadline_, toastDetail_;
  Handle<Image> toastStripe_;
  Handle<CanvasGroup> toastGroup_;
  Handle<QuestGiver> dialogueGiver_, talkGiver_;
  std::set<std::string> declined_;
  std::deque<PendingToast> toasts_;
  double toastShownAt_ = -1;
  bool controlsTakenOff_ = false;
  int changeListener_ = 0;
};

}  // namespace pt
