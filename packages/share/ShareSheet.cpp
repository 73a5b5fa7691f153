/*
 * Puts up a modal sheet that copies a text to the clipboard or writes it to a file, and reports
 * the outcome in a toast. Open creates the root object and sets the texts before it calls Build,
 * which lays out the widgets from them. Copy and Save start the toast first and close the panel
 * after, since the order decides how long the sheet lives. ClosePanel destroys the sheet at once
 * when no toast is running; otherwise Update does so when the toast runs out.
 */
#include "packages/share/ShareSheet.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/WidgetFactory.h"

namespace pt::share {

PT_REGISTER_COMPONENT(ShareSheet);

void ShareSheet::Reflect(TypeBuilder<ShareSheet>& t) {
  t.Field("subject", &ShareSheet::subject)
      .Field("chooserTitle", &ShareSheet::chooserTitle)
      .Field("body", &ShareSheet::body)
      .Field("toast", &ShareSheet::toast)
      .Field("savedPath", &ShareSheet::savedPath)
      .Method("Copy", &ShareSheet::Copy)
      .Method("Save", &ShareSheet::Save)
      .Method("Cancel", &ShareSheet::Cancel);
}

ShareSheet* ShareSheet::Open(const std::string& subject, const std::string& chooserTitle,
                             const std::string& body) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) {
    Log::Error("ShareSheet: no running engine to open the share sheet in");
    return nullptr;
  }
  return Open(*engine, subject, chooserTitle, body);
}

ShareSheet* ShareSheet::Open(Engine& engine, const std::string& subject,
                             const std::string& chooserTitle, const std::string& body) {
  // A sheet whose panel is closed but whose toast still shows is found here too, so its toast goes
  // with it.
  for (ShareSheet* open : engine.FindObjectsOfType<ShareSheet>(true))
    engine.Destroy(&open->GetGameObject());
  GameObject* root = engine.CreateObject("ShareSheet");
  root->SetLayer(5);  // UI
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 500;  // above every screen, below a full-screen advert
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = theme::kReferenceResolution;
  // Scales by screen height alone, so the card takes the same share of the height at every aspect
  // ratio.
  scaler->matchWidthOrHeight = 1;
  auto* sheet = root->AddComponent<ShareSheet>();
  sheet->subject = subject;
  sheet->chooserTitle = chooserTitle;
  sheet->body = body;
  sheet->Build();
  Log::Info("ShareSheet: " + chooserTitle + " \"" + subject + "\"");
  return sheet;
}

void ShareSheet::Build() {
  using widgets::Place;
  GameObject& root = GetGameObject();
  // The card and its buttons hang from this one object, so switching it off closes the sheet. The
  // toast hangs from the root instead and stays visible.
  GameObject* panel = widgets::Box(root, "Panel", Place::Fill(), theme::kScrim, 0, true);
  panel_ = panel;
  GameObject* card =
      widgets::Box(*panel, "Card", Place::At(Vec2(0.5f), Vec2(0, 20), Vec2(820, 560)),
                   theme::kPanel, theme::kCornerRadius, true);
  GameObject* title = widgets::Box(
      *card, "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -24), Vec2(760, 56)), Vec4(0), 0);
  widgets::Label(*title, "Label", chooserTitle, theme::kTitle, theme::kText, true);
  GameObject* subjectBox = widgets::Box(
      *card, "Subject", Place::At(Vec2(0.5f, 1), Vec2(0, -92), Vec2(760, 40)), Vec4(0), 0);
  widgets::Label(*subjectBox, "Label", subject, theme::kBody, theme::kAccent, true,
                 TextAnchor::MiddleLeft);
  GameObject* bodyBox =
      widgets::Box(*card, "Body", Place::At(Vec2(0.5f, 1), Vec2(0, -140), Vec2(760, 170)),
                   theme::kPanelShade, theme::kSmallRadius);
  Text* text = widgets::Label(*bodyBox, "Label", body, theme::kCaption, theme::kText, false,
                              TextAnchor::UpperLeft);
  text->horizontalOverflow = HorizontalWrapMode::Wrap;
  // The second offset is negative because it pulls the top right corner inwards: the 760 by 170
  // box leaves 728 by 146 for the text.
  RectTransform::Of(text->GetGameObject())->Stretch(Vec2(16, 12), Vec2(-16, -12));

  // The buttons hold a handle, not a bare pointer, so a tap that comes after the sheet is
  // destroyed does nothing.
  Handle<ShareSheet> self(this);
  auto act = [self](void (ShareSheet::*m)()) {
    return [self, m] {
      if (self) (self.Get()->*m)();
    };
  };
  // Two buttons 360 wide, centred 190 either side of the middle, span -370 to 370 with a gap of
  // 20: the same 740 as the Cancel button.
  const Vec2 half(360, theme::kTouchTarget);
  widgets::PushButton(*card, "CopyButton", "Copy text",
                      Place::At(Vec2(0.5f, 0), Vec2(-190, 142), half), theme::kWater,
                      theme::kAccentText, act(&ShareSheet::Copy));
  widgets::PushButton(*card, "SaveButton", "Save to file",
                      Place::At(Vec2(0.5f, 0), Vec2(190, 142), half), theme::kAccent,
                      theme::kAccentText, act(&ShareSheet::Save));
  widgets::PushButton(*card, "CancelButton", "Cancel",
                      Place::At(Vec2(0.5f, 0), Vec2(0, 30), Vec2(740, theme::kTouchTarget)),
                      theme::kPanelShade, theme::kText, act(&ShareSheet::Cancel));

  GameObject* toastBox =
      widgets::Box(root, "Toast", Place::At(Vec2(0.5f, 1), Vec2(0, -40), Vec2(1000, 72)),
                   theme::Hex(0x3A3F58, 0.9f), theme::kCornerRadius);
  toastLabel_ = widgets::Label(*toastBox, "Label", "", theme::kCaption, theme::kAccentText, true);
  toastBox->SetActive(false);
  toastBox_ = toastBox;
}

// Also false when the panel object is gone, so Update can still remove the sheet.
bool ShareSheet::PanelOpen() const {
  return panel_ && panel_->ActiveSelf();
}

// Restarts the full time even if an earlier toast is showing. A positive toastLeft_ is also what
// keeps ClosePanel from destroying the sheet.
void ShareSheet::ShowToast(const std::string& text) {
  toast = text;
  toastLeft_ = kToastSeconds;
  if (toastLabel_) toastLabel_->SetText(text);
  if (toastBox_) toastBox_->SetActive(true);
}

void ShareSheet::ClosePanel() {
  if (panel_) panel_->SetActive(false);
  if (toastLeft_ <= 0) GetEngine().Destroy(&GetGameObject());
}

void ShareSheet::Update() {
  if (toastLeft_ <= 0) return;
  // Unscaled time lets the toast run out even while the game's time is stopped.
  toastLeft_ -= GetEngine().GetTime().UnscaledDeltaTime();
  if (toastLeft_ > 0) return;
  if (toastBox_) toastBox_->SetActive(false);
  if (!PanelOpen()) GetEngine().Destroy(&GetGameObject());
}

// The panel closes after a failure as well, so another try needs the sheet opened again.
// SDL_SetClipboardText returns 0 on success, so any other value leads to the failure toast.
void ShareSheet::Copy() {
  // Without a window (headless runs, tests) there is no clipboard to write to.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    Log::Info("ShareSheet: no clipboard in a run without a window");
    ShowToast("Cannot copy here: there is no clipboard");
  } else if (SDL_SetClipboardText(body.c_str()) != 0) {
    Log::Warning(std::string("ShareSheet: copying failed: ") + SDL_GetError());
    ShowToast("Cannot copy: " + std::string(SDL_GetError()));
  } else {
    ShowToast("Copied to the clipboard");
  }
  ClosePanel();
}

// Zero padding keeps the names in time order when sorted as text: 9, 5 and 2 for the time give
// "090502".
std::string ShareSheet::FileName(int year, int month, int day, int hour, int minute, int second) {
  char name[64];
  std::snprintf(name, sizeof name, "share-%04d%02d%02d-%02d%02d%02d.txt", year, month, day, hour,
                minute, second);
  return name;
}

void ShareSheet::Save() {
  namespace fs = std::filesystem;
  Engine& engine = GetEngine();
  const std::string& data = engine.App().PersistentDataPath();
  // With no data path the folder is "Shared" under the working directory.
  const fs::path folder = fs::path(data.empty() ? "." : data) / "Shared";
  std::error_code ec;
  // The error_code overload reports failure without throwing. The code is not looked at here: the
  // result of the write alone decides which toast appears.
  fs::create_directories(folder, ec);
  const DateTime now = engine.Now();
  const std::string name = FileName(now.year, now.month, now.day, now.hour, now.minute, now.second);
  fs::path file = folder / name;
  // Two saves in one second keep both texts.
  const std::string stem = fs::path(name).stem().string();
  // The first file has no number, the next ones in the same second end in "-2.txt", "-3.txt" and
  // so on. If the check itself fails, exists returns false and the loop ends.
  for (int n = 2; fs::exists(file, ec); ++n)
    file = folder / (stem + "-" + std::to_string(n) + ".txt");
  std::string error;
  if (!WriteFileAtomically(file.string(), body, error)) {
    Log::Error("ShareSheet: cannot save the text to " + file.string() + ": " + error);
    ShowToast("Cannot save the text: " + error);
  } else {
    // Set on success only; a failed save leaves the earlier path in place.
    savedPath = file.string();
    Log::Info("ShareSheet: text saved to " + savedPath);
    ShowToast("Saved to " + savedPath);
  }
  ClosePanel();
}

// No toast is started here, so with none running the whole sheet is destroyed at once.
void ShareSheet::Cancel() {
  ClosePanel();
}

}  // namespace pt::share
