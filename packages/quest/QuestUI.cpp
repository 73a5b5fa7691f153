/*
 * Builds and runs the quest screen in code: a dialogue window, a journal window, a Talk and a
 * Journal button, and a toast card. Awake creates the widgets once and listens to QuestSystem, and
 * a change rebuilds the rows of whichever window is open. Opening one window closes the other, and
 * both report to WindowsChanged, which takes the touch controls away while one is up. Toasts queue
 * up and show one at a time; Update fades them, fits the cards to the screen and decides which
 * buttons show.
 */
#include "packages/quest/QuestUI.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Theme.h"
#include "packages/input_device/InputDevice.h"
#include "packages/quest/QuestGiver.h"
#include "packages/quest/QuestSystem.h"
#include "packages/quest/QuestWidgets.h"

namespace pt {

PT_REGISTER_COMPONENT(QuestUI);

using namespace quest_ui;

namespace {

constexpr Vec2 kCard{920, 620};
// Leaves 30 on each side of the 920 wide card.
constexpr float kRowWidth = 860;
constexpr float kGap = 12;
// Resting heights of the toast, measured down from the top; the lower one clears the HUD's top
// row.
constexpr float kToastTop = -24, kToastUnderHud = -192;
const Vec2 kTopLeft{0, 1}, kTopCentre{0.5f, 1}, kCentre{0.5f, 0.5f}, kLeft{0, 0.5f},
    kRight{1, 0.5f}, kBottomCentre{0.5f, 0};

// Mayor-ish basset hound: long ears, a brown face with a white muzzle, a top hat.
void Portrait(GameObject& card) {
  GameObject& p = Place(card, "Portrait", kTopLeft, Vec2(40, -30), Vec2(124, 124));
  // A radius of 62 is half the 124 side, which rounds the square into a disc.
  Box(p, theme::kWater, 62);
  // The parts are added from back to front: ears before face, face before muzzle, muzzle before
  // nose.
  Box(Place(p, "EarL", kCentre, Vec2(-40, -14), Vec2(30, 78)), theme::Hex(0x6B4424), 15);
  Box(Place(p, "EarR", kCentre, Vec2(40, -14), Vec2(30, 78)), theme::Hex(0x6B4424), 15);
  Box(Place(p, "Face", kCentre, Vec2(0, -6), Vec2(66, 78)), theme::Hex(0xB97A45), 30);
  Box(Place(p, "Muzzle", kCentre, Vec2(0, -28), Vec2(46, 32)), theme::Hex(0xF6EBD9), 16);
  Box(Place(p, "Nose", kCentre, Vec2(0, -18), Vec2(18, 12)), theme::kText, 6);
  Box(Place(p, "EyeL", kCentre, Vec2(-14, 6), Vec2(10, 10)), theme::kText, 5);
  Box(Place(p, "EyeR", kCentre, Vec2(14, 6), Vec2(10, 10)), theme::kText, 5);
  Box(Place(p, "HatBrim", kCentre, Vec2(0, 34), Vec2(72, 8)), theme::Hex(0x2B2D3A), 3);
  Box(Place(p, "Hat", kCentre, Vec2(0, 50), Vec2(44, 32)), theme::Hex(0x2B2D3A), 4);
  Box(Place(p, "HatBand", kCentre, Vec2(0, 40), Vec2(44, 7)), theme::kDanger, 0);
}

std::string Progress(const Quest& q) {
  std::string out;
  for (size_t i = 0; i < q.conditions.size(); ++i) {
    const QuestCondition& c = q.conditions[i];
    std::string part;
    if (c.kind == QuestCondition::Kind::QuestDone) {
      // A free function has no component to ask for its engine, so it takes the current one.
      const Quest* other = QuestSystem::Of(Engine::Current()).Find(c.questId);
      const bool done = other && other->IsDone();
      // The condition's own text wins, then the other quest's title, and for an unknown quest the
      // bare id.
      part = std::string(done ? "\u2713 " : "\u25CB ") + (!c.text.empty() ? c.text
                                                          : other         ? other->title
                                                                          : c.questId);
    } else {
      // The count is capped for display: 7 bones of 5 reads "5/5".
      part = (c.text.empty() ? c.message : c.text) + " " +
             std::to_string(std::min(q.counts[i], c.count)) + "/" + std::to_string(c.count);
    }
    out += (out.empty() ? "" : "   ") + part;
  }
  // Without conditions there is no progress to show, so the description stands in.
  return out.empty() ? q.description : out;
}

// A row of a window's list at `y` from the top of the content; returns the row.
GameObject& Row(GameObject& content, float& y, float height, const Vec4& color) {
  // Offsets grow upwards while y grows downwards, hence the minus.
  GameObject& row = Place(content, "Row", kTopCentre, Vec2(0, -y), Vec2(kRowWidth, height));
  Box(row, color, theme::kSmallRadius);
  // Moves y past the row and its gap, ready for the next: a first row of 112 leaves y at 124.
  y += height + kGap;
  return row;
}

void TitleAndLine(GameObject& row, const std::string& title, const std::string& line, float width) {
  Label(Place(row, "Title", kTopLeft, Vec2(20, -10), Vec2(width, 40)), title, theme::kBody,
        theme::kText, TextAnchor::MiddleLeft, true);
  Label(Place(row, "Detail", kTopLeft, Vec2(20, -50), Vec2(width, 54)), line, theme::kCaption,
        theme::kTextMuted, TextAnchor::UpperLeft);
}

void SectionHeader(GameObject& content, float& y, const std::string& text) {
  Label(Place(content, "Header", kTopCentre, Vec2(0, -y), Vec2(kRowWidth, 40)), text, theme::kBody,
        theme::kAccent, TextAnchor::MiddleLeft, true);
  y += 40 + 4;
}

void SetContentHeight(GameObject& content, float height) {
  // The height is what the list can scroll through, and it is kept at 1 or more.
  if (auto* rt = content.GetComponent<RectTransform>()) rt->sizeDelta.y = std::max(height, 1.0f);
}

}  // namespace

void QuestUI::Reflect(TypeBuilder<QuestUI>& t) {
  t.Field("newQuestClip", &QuestUI::newQuestClip)
      .Field("questDoneClip", &QuestUI::questDoneClip)
      .Field("toastSeconds", &QuestUI::toastSeconds)
      .Method("Talk", &QuestUI::Talk)
      .Method("ShowJournal", &QuestUI::ShowJournal)
      .Method("CloseDialogue", &QuestUI::CloseDialogue)
      .Method("CloseJournal", &QuestUI::CloseJournal);
}

QuestUI* QuestUI::In(Engine& engine) {
  QuestSystem* system = engine.FindService<QuestSystem>();
  return system ? system->Window() : nullptr;
}

std::function<bool()>& QuestUI::HudHasJournal() {
  // One hook shared by all QuestUI instances; while it is empty, Update takes it that no HUD
  // offers a journal.
  static std::function<bool()> hook;
  return hook;
}

void QuestUI::Awake() {
  QuestSystem::Of(GetEngine()).AddWindow(this);
  // The widgets are built before the listener is added, since the listener fills them.
  Build();
  // A window showing quests follows their changes.
  changeListener_ = QuestSystem::Of(GetEngine()).AddChangeListener(this, [this](const auto&) {
    if (JournalOpen()) FillJournal();
    if (DialogueOpen()) RefreshDialogue();
  });
}

void QuestUI::OnDestroy() {
  // FindService may answer null here, so the listener is removed only if the system is still
  // found.
  if (auto* system = GetEngine().FindService<QuestSystem>())
    system->RemoveChangeListener(changeListener_);
  // Destroyed with a window open, it would otherwise leave the player without touch controls.
  if (controlsTakenOff_) InputDevice::Active(GetEngine()).SetTouchControls(true);
}

void QuestUI::Build() {
  GameObject& root = GetGameObject();
  if (!root.GetComponent<RectTransform>()) root.AddComponent<RectTransform>();

  talkButton_ = &LabelButton(root, "TalkButton", "Talk", kBottomCentre, Vec2(0, 48),
                             Vec2(260, theme::kTouchTarget), theme::kAccent, [this] { Talk(); })
                     .GetGameObject();
  talkButton_->AddComponent<SafeArea>();
  // Stays hidden until Update sees a giver to talk to.
  talkButton_->SetActive(false);
  journalButton_ =
      &LabelButton(root, "JournalButton", "Journal", kTopLeft, Vec2(24, -24),
                   Vec2(210, theme::kTouchTarget), theme::kWater, [this] { ShowJournal(); })
           .GetGameObject();
  journalButton_->AddComponent<SafeArea>();

  dialogue_ = BuildWindow("DialoguePanel", true, [this] { CloseDialogue(); });
  journal_ = BuildWindow("JournalWindow", false, [this] { CloseJournal(); });
  journal_.title->text = "Journal";
  BuildToast();
}

QuestUI::Window QuestUI::BuildWindow(const std::string& name, bool withPortrait,
                                     std::function<void()> onClose) {
  Window w;
  // The root holds scrim and card together, so switching it on or off shows or hides the whole
  // window; its active flag is also the only record of the window being open.
  GameObject& root = Fill(GetGameObject(), name);
  Box(root, theme::kScrim, 0, true);  // catches every tap meant for what is below
  GameObject& safe = Fill(root, "Safe");
  safe.AddComponent<SafeArea>();
  GameObject& card = Place(safe, "Card", kCentre, Vec2(0, 0), kCard);
  w.card = &card;
  Box(card, theme::kPanel, theme::kCornerRadius, true);
  // With a portrait the text starts at 184: the 40 offset, the 124 wide picture and a gap of 20.
  const float textLeft = withPortrait ? 184 : 40;
  if (withPortrait) Portrait(card);
  w.title = &Label(Place(card, "Name", kTopLeft, Vec2(textLeft, -36), Vec2(640, 60)), "",
                   theme::kTitle, theme::kText, TextAnchor::MiddleLeft, true);
  w.subtitle = &Label(Place(card, "Subtitle", kTopLeft, Vec2(textLeft, -98), Vec2(640, 40)), "",
                      theme::kCaption + 2, theme::kTextMuted, TextAnchor::MiddleLeft);

  GameObject& body = Place(card, "Body", kTopCentre, Vec2(0, -170), Vec2(kRowWidth, 316));
  Box(body, Vec4(0), 0, true);  // an invisible surface that takes the drags
  // Clips the rows to the 316 high body; longer lists are reached by dragging.
  body.AddComponent<RectMask2D>();
  // The height of 1 is a start value, replaced by SetContentHeight each time the list is filled.
  GameObject& content = Place(body, "Content", kTopCentre, Vec2(0, 0), Vec2(kRowWidth, 1));
  auto* scroll = body.AddComponent<ScrollRect>();
  scroll->content = content.GetComponent<RectTransform>();
  scroll->horizontal = false;
  w.content = &content;

  LabelButton(card, "CloseButton", "Close", kBottomCentre, Vec2(0, 28),
              Vec2(280, theme::kTouchTarget), theme::kWater, std::move(onClose));
  root.SetActive(false);
  w.root = &root;
  return w;
}

void QuestUI::BuildToast() {
  GameObject& toast = Place(GetGameObject(), "Toast", kTopCentre, Vec2(0, -24), Vec2(780, 112));
  Box(toast, theme::kPanel, theme::kCornerRadius);
  toast.AddComponent<SafeArea>();
  auto* group = toast.AddComponent<CanvasGroup>();
  // The toast lies over the game and the windows, and taps must pass through it.
  group->blocksRaycasts = false;
  toastGroup_ = group;
  toastStripe_ = &Box(Place(toast, "Stripe", kLeft, Vec2(0, 0), Vec2(18, 112)), theme::kAccent,
                      theme::kSmallRadius);
  toastHeadline_ = &Label(Place(toast, "Headline", kTopLeft, Vec2(40, -12), Vec2(720, 48)), "",
                          theme::kBody + 2, theme::kText, TextAnchor::MiddleLeft, true);
  toastDetail_ = &Label(Place(toast, "Detail", kTopLeft, Vec2(40, -62), Vec2(720, 40)), "",
                        theme::kCaption + 2, theme::kTextMuted, TextAnchor::MiddleLeft);
  toast.SetActive(false);
  toast_ = &toast;
}

void QuestUI::ClearContent(Window& w) {
  if (!w.content) return;
  for (Transform* child : w.content->GetTransform().Children())
    GetEngine().Destroy(&child->GetGameObject());
}

// --- Dialogue -----------------------------------------------------------------------------

void QuestUI::OpenDialogue(QuestGiver& giver) {
  if (JournalOpen()) CloseJournal();
  dialogueGiver_ = &giver;
  // "Not now" lasts for one conversation: declined quests are listed again the next time the
  // dialogue opens.
  declined_.clear();
  dialogue_.root->SetActive(true);
  RefreshDialogue();
  // Called once the root is active, because it reads the open state from there.
  WindowsChanged();
}

void QuestUI::RefreshDialogue() {
  // The giver may have been destroyed while the dialogue was up; the rows are then left as they
  // are.
  QuestGiver* giver = dialogueGiver_.Get();
  if (!giver || !dialogue_.root) return;
  dialogue_.title->text = giver->giverName;
  dialogue_.subtitle->text = giver->greeting;
  ClearContent(dialogue_);
  GameObject& content = *dialogue_.content;
  // Serves as the cursor for the next row and, if still 0 at the end, as the sign that nothing was
  // listed.
  float y = 0;
  for (Quest* q : giver->Offers()) {
    if (declined_.count(q->id)) continue;
    GameObject& row = Row(content, y, 112, theme::kPanelShade);
    // Text is held to 380, against 820 in rows without buttons, to leave the right side to the
    // reward and the two buttons.
    TitleAndLine(row, q->title, q->description, 380);
    const int coins = q->CoinReward();
    if (coins > 0) {
      GameObject& pill = Place(row, "Reward", kRight, Vec2(-344, 0), Vec2(112, 56));
      Box(pill, theme::kCoin, 28);
      Label(Fill(pill, "Label"), "+" + std::to_string(coins), theme::kBody, theme::kText,
            TextAnchor::MiddleCenter, true);
    }
    // The buttons keep the id and a handle to the giver, not the quest pointer: a tap comes later,
    // when the quest may have been removed.
    const std::string id = q->id;
    LabelButton(row, "Accept", "Accept", kRight, Vec2(-176, 0), Vec2(156, theme::kTouchTarget),
                theme::kAccent, [giver = dialogueGiver_, id] {
                  if (giver) giver->AcceptQuest(id);
                });
    LabelButton(row, "NotNow", "Not now", kRight, Vec2(-12, 0), Vec2(156, theme::kTouchTarget),
                theme::kWater, [giver = dialogueGiver_, id] {
                  if (giver) giver->DeclineQuest(id);
                });
  }
  for (Quest* q : giver->ActiveQuests()) {
    GameObject& row = Row(content, y, 96, theme::Hex(0xE8F4E0));
    TitleAndLine(row, q->title + "  (on it)", Progress(*q), 820);
  }
  // A row adds at least 96 + 12 to y, so 0 means no offers and no active quests.
  if (y == 0) {
    Label(Place(content, "Empty", kTopCentre, Vec2(0, -100), Vec2(kRowWidth, 60)),
          "No errands right now", theme::kBody, theme::kTextMuted, TextAnchor::MiddleCenter);
    y = 260;
  }
  // Two offers and one active quest give 2 * 124 + 108 = 356, more than the 316 of the body, so
  // the list scrolls.
  SetContentHeight(content, y);
}

void QuestUI::Decline(const std::string& questId) {
  // Only hides the row in this dialogue; the quest's state is not touched.
  declined_.insert(questId);
  RefreshDialogue();
}

void QuestUI::CloseDialogue() {
  // Hidden first, so that WindowsChanged below sees it closed.
  if (dialogue_.root) dialogue_.root->SetActive(false);
  dialogueGiver_.Reset();
  WindowsChanged();
}

bool QuestUI::DialogueOpen() const {
  return dialogue_.root && dialogue_.root->ActiveSelf();
}

// --- Journal ------------------------------------------------------------------------------

void QuestUI::OpenJournal() {
  // Closing the dialogue gives back any touch controls it took, and WindowsChanged below takes
  // them again for the journal.
  if (DialogueOpen()) CloseDialogue();
  journal_.root->SetActive(true);
  FillJournal();
  WindowsChanged();
}

void QuestUI::FillJournal() {
  ClearContent(journal_);
  GameObject& content = *journal_.content;
  // A quest that fits none of the three lists, such as one waiting to start, does not appear in
  // the journal.
  std::vector<Quest*> active, done, failed;
  for (Quest* q : QuestSystem::Of(GetEngine()).Quests()) {
    if (q->state == QuestState::Active) active.push_back(q);
    if (q->IsDone()) done.push_back(q);
    if (q->state == QuestState::Failed) failed.push_back(q);
  }
  journal_.subtitle->text =
      std::to_string(active.size()) + " active, " + std::to_string(done.size()) + " done";
  float y = 0;
  auto section = [&](const std::string& header, const std::vector<Quest*>& list, const Vec4& color,
                     auto line) {
    // An empty section adds no header either, so y stays 0 when all three are empty.
    if (list.empty()) return;
    SectionHeader(content, y, header);
    for (Quest* q : list) TitleAndLine(Row(content, y, 96, color), q->title, line(*q), 820);
  };
  // A header takes 44 and a row 108: one active quest and two done ones make 44 + 108 + 44 + 216 =
  // 412.
  section("Active", active, theme::kPanelShade, [](const Quest& q) { return Progress(q); });
  section("Done", done, theme::Hex(0xE8F4E0), [](const Quest& q) {
    return std::string(q.state == QuestState::Abandoned ? "\u2713 Done on an earlier visit"
                                                        : "\u2713 Done");
  });
  section("Failed", failed, theme::Hex(0xF8E1DF),
          [](const Quest& q) { return "Failed: " + q.description; });
  if (y == 0) {
    Label(Place(content, "Empty", kTopCentre, Vec2(0, -100), Vec2(kRowWidth, 60)),
          "No quests yet: look for the \"!\"", theme::kBody, theme::kTextMuted,
          TextAnchor::MiddleCenter);
    y = 260;
  }
  SetContentHeight(content, y);
}

void QuestUI::CloseJournal() {
  if (journal_.root) journal_.root->SetActive(false);
  WindowsChanged();
}

bool QuestUI::JournalOpen() const {
  return journal_.root && journal_.root->ActiveSelf();
}

void QuestUI::ShowJournal() {
  if (JournalOpen())
    CloseJournal();
  else
    OpenJournal();
}

// --- Talk ---------------------------------------------------------------------------------

void QuestUI::OfferTalk(QuestGiver* giver) {
  if (!giver) {
    talkGiver_.Reset();
  } else {
    // The latest giver to offer replaces the one before.
    talkGiver_ = giver;
  }
}

void QuestUI::WithdrawTalk(const QuestGiver* giver) {
  // Withdraws only the giver's own offer: if the player walks from A to B and B offers before A
  // withdraws, B must keep the button.
  if (talkGiver_.Get() == giver) talkGiver_.Reset();
}

void QuestUI::Talk() {
  if (QuestGiver* giver = talkGiver_.Get()) giver->StartDialogue(GetEngine().FindWithTag("Player"));
}

// --- Windows and controls -----------------------------------------------------------------

void QuestUI::WindowsChanged() {
  InputDevice& device = InputDevice::Active(GetEngine());
  const bool open = DialogueOpen() || JournalOpen();
  // The controls are switched off only if they were on, and the flag remembers that; where they
  // were off already, closing the window does not turn them on.
  if (open && !controlsTakenOff_ && device.TouchControls()) {
    device.SetTouchControls(false);
    controlsTakenOff_ = true;
  } else if (!open && controlsTakenOff_) {
    device.SetTouchControls(true);
    controlsTakenOff_ = false;
  }
}

// --- Toasts -------------------------------------------------------------------------------

void QuestUI::Toast(const std::string& headline, const std::string& detail, const Vec4& accent,
                    const AudioClipPtr& sound) {
  toasts_.push_back({headline, detail, accent, sound});
  // A negative time means no toast is up; otherwise the new one waits until Update finds the
  // present one has run out.
  if (toastShownAt_ < 0) ShowNextToast();
}

void QuestUI::ShowNextToast() {
  if (toasts_.empty() || !toast_) {
    // Back to idle, so the next call of Toast shows its card at once.
    toastShownAt_ = -1;
    if (toast_) toast_->SetActive(false);
    return;
  }
  PendingToast t = std::move(toasts_.front());
  toasts_.pop_front();
  toastHeadline_->text = t.headline;
  toastDetail_->text = t.detail;
  toastStripe_->color = t.accent;
  // Starts invisible, so the card does not flash at full strength before Update begins the fade.
  toastGroup_->alpha = 0;
  toast_->SetActive(true);
  // Unscaled time keeps toasts moving when game time is slowed or stopped.
  toastShownAt_ = GetEngine().GetTime().UnscaledTime();
  // The sound plays as the card appears, not when it was queued, so the two stay together. Without
  // an enabled AudioSource the toast is silent.
  if (t.sound)
    if (auto* source = GetComponent<AudioSource>(); source && source->IsActiveAndEnabled())
      source->PlayOneShot(t.sound);
}

std::string QuestUI::ToastHeadline() const {
  return toast_ && toast_->ActiveSelf() ? toastHeadline_->text : std::string();
}

// A card shrinks evenly to fit a narrow or short screen (a phone held upright).
void QuestUI::FitCard(Window& w) {
  // A closed window is skipped; it is fitted by the first Update after it opens.
  if (!w.card || !w.root->ActiveSelf()) return;
  RectTransform* area =
      w.card->GetTransform().Parent()->GetGameObject().GetComponent<RectTransform>();
  if (!area) return;
  const Vec2 room = area->Size() - Vec2(24);
  // The tighter direction decides, and the card never grows past its own size. An area of 484 by
  // 1000 leaves 460 by 976, so s = min(460 / 920, 976 / 620) = 0.5.
  const float s = std::clamp(std::min(room.x / kCard.x, room.y / kCard.y), 0.2f, 1.0f);
  w.card->GetTransform().SetLocalScale(Vec3(s, s, 1));
}

void QuestUI::Update() {
  FitCard(dialogue_);
  FitCard(journal_);
  const bool hud = HudHasJournal() && HudHasJournal()();
  const bool ownJournal = !hud;
  // The active flag is set only when it differs, not on every frame.
  if (journalButton_ && journalButton_->ActiveSelf() != ownJournal)
    journalButton_->SetActive(ownJournal);
  // The Talk button gives way while a window is open and comes back afterwards if the giver's
  // offer still stands.
  const bool talk = talkGiver_ && !DialogueOpen() && !JournalOpen();
  if (talkButton_ && talkButton_->ActiveSelf() != talk) talkButton_->SetActive(talk);

  if (toastShownAt_ < 0) return;
  const double age = GetEngine().GetTime().UnscaledTime() - toastShownAt_;
  if (age >= toastSeconds) {
    ShowNextToast();
    return;
  }
  // In over 0.25 s, out over the last 0.35 s, sliding down a little as it comes; under the
  // HUD's top row when there is one.
  const float in = std::clamp(static_cast<float>(age / 0.25), 0.0f, 1.0f);
  const float out = std::clamp(static_cast<float>((toastSeconds - age) / 0.35), 0.0f, 1.0f);
  // The smaller of the two fades wins. With toastSeconds at 3, an age of 0.125 gives in = 0.5 and
  // out = 1, so alpha is 0.5; at 2.825 out is 0.5 and in is 1.
  toastGroup_->alpha = std::min(in, out);
  // The slide starts 30 above the resting place: without a HUD from 6 down to -24, with one from
  // -162 down to -192.
  if (auto* rt = toast_->GetComponent<RectTransform>())
    rt->anchoredPosition = Vec2(0, (hud ? kToastUnderHud : kToastTop) + 30 * (1 - in));
}

}  // namespace pt
