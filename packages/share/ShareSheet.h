#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {
class Engine;
class Text;
}  // namespace pt

namespace pt::share {

// The share sheet: a modal panel "ShareSheet/Panel" on its own canvas above every screen,
// titled by the chooser title, showing the subject and the text. Copy puts the text on the
// system clipboard (a run without a window has none and says so); Save writes the text exactly
// to <data dir>/Shared/share-YYYYMMDD-HHMMSS.txt (atomically) and tells the path in a toast and
// a log line; Cancel closes it. Each action closes the panel; its toast stays a moment.
class ShareSheet : public Component {
 public:
  static constexpr float kToastSeconds = 2.5f;

  std::string subject;
  std::string chooserTitle;
  std::string body;
  std::string toast;      // the last toast's text ("" when none)
  std::string savedPath;  // the file the last Save wrote ("" when none)

  static void Reflect(TypeBuilder<ShareSheet>& t);
  // Opens the sheet over the active scene (replacing one already open).
  static ShareSheet* Open(Engine& engine, const std::string& subject,
                          const std::string& chooserTitle, const std::string& body);
  // The same on the running engine.
  static ShareSheet* Open(const std::string& subject, const std::string& chooserTitle,
                          const std::string& body);

  void Update() override;

  void Copy();
  void Save();
  void Cancel();
  bool PanelOpen() const;

  // "share-20260101-120000.txt" for the moment given.
  static std::string FileName(int year, int month, int day, int hour, int minute, int second);

 private:
  void Build();
  void ShowToast(const std::string& text);
  void ClosePanel();

  Handle<GameObject> panel_;
  Handle<GameObject> toastBox_;
  Handle<Text> toastLabel_;
  float toastLeft_ = 0;
};

}  // namespace pt::share
