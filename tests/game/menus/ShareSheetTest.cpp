/*
 * Opens the share sheet in an engine without a window and uses its save, copy and cancel actions.
 * Saving writes the text to a file named after the time; both saving and copying then close the
 * panel and leave a toast with the outcome. The sheet lives until the toast has gone, while
 * cancelling removes it at once. A frame runs after each Open before the sheet is used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "packages/share/ShareSheet.h"
#include "tests/support/TestSupport.h"

namespace {

using pt::share::ShareSheet;

// Binary mode keeps line ends untouched, so the comparison covers every byte. A file that cannot
// be opened reads as "".
std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The path is relative to the sheet's root object, which must exist; a missing part below it gives
// null.
pt::GameObject* Part(pt::Engine& engine, const std::string& path) {
  pt::Transform* t = engine.FindObject("ShareSheet")->GetTransform().Find(path);
  return t ? &t->GetGameObject() : nullptr;
}

TEST(ShareSheetTest, SaveWritesTheTextExactlyAndTellsWhere) {
  pt::test::LogCapture log;
  pt::Engine engine(pt::test::HeadlessConfig());
  const std::string body = "I find a cool game, the link is https://x/?id=a . Come! \n";
  ShareSheet* sheet = ShareSheet::Open(engine, "Share to Friends", "Share via...", body);
  engine.Frame();
  ASSERT_NE(Part(engine, "Panel"), nullptr);
  EXPECT_TRUE(sheet->PanelOpen());
  // Cancel sits under the other two buttons.
  engine.GetService<pt::UISystem>().Layout();
  // Boxes are valid only after the layout pass above. y grows upwards, so a button lies lower when
  // its top edge is under the other's bottom edge.
  auto box = [&](const char* name) {
    return pt::RectTransform::Of(*Part(engine, std::string("Panel/Card/") + name))->WorldBox();
  };
  EXPECT_LT(box("CancelButton").Max().y, box("CopyButton").min.y);
  EXPECT_LT(box("CancelButton").Max().y, box("SaveButton").min.y);

  Part(engine, "Panel/Card/SaveButton")->GetComponent<pt::Button>()->Press();
  engine.Frame();
  // The name carries the time to the second, so this relies on the headless clock standing still
  // at 12:00:00.
  const std::string expected = (std::filesystem::path(engine.App().PersistentDataPath()) /
                                "Shared" / "share-20260101-120000.txt")
                                   .string();
  EXPECT_EQ(sheet->savedPath, expected);
  EXPECT_EQ(Read(expected), body);
  EXPECT_EQ(sheet->toast, "Saved to " + expected);
  EXPECT_TRUE(log.Contains(expected));
  // The panel closes at once, but the sheet object stays to carry the toast.
  EXPECT_FALSE(sheet->PanelOpen());
  EXPECT_TRUE(Part(engine, "Toast")->ActiveSelf());

  // A second save in the same second keeps the first file.
  sheet = ShareSheet::Open(engine, "s", "t", "second");
  engine.Frame();
  // The clock still gives the same name, so the sheet must pick another one; `savedPath` tells
  // which, and the first file keeps its text.
  sheet->Save();
  EXPECT_EQ(Read(expected), body);
  EXPECT_EQ(Read(sheet->savedPath), "second");
  // The toast goes after its time, and the sheet with it.
  engine.RunFrames(80);
  EXPECT_EQ(engine.FindObjectOfType<ShareSheet>(true), nullptr);
}

TEST(ShareSheetTest, CopyWithoutAWindowSaysItCannotAndCancelJustCloses) {
  pt::Engine engine(pt::test::HeadlessConfig());
  ShareSheet* sheet = ShareSheet::Open(engine, "s", "t", "body");
  engine.Frame();
  sheet->Copy();
  // The failure is reported through the toast, and the panel closes just as after a save.
  EXPECT_EQ(sheet->toast, "Cannot copy here: there is no clipboard");
  EXPECT_FALSE(sheet->PanelOpen());
  sheet = ShareSheet::Open(engine, "s", "t", "body");
  engine.Frame();
  EXPECT_EQ(engine.FindObjectsOfType<ShareSheet>(true).size(), 1u);  // the new one replaced it
  sheet->Cancel();
  // Cancel leaves no toast to wait for, so a single frame is enough for the sheet to go.
  engine.Frame();
  EXPECT_EQ(engine.FindObjectOfType<ShareSheet>(true), nullptr);
  // Each part is padded with zeros (month 3 becomes "03"), so the names have a fixed length and
  // sort by time.
  EXPECT_EQ(ShareSheet::FileName(2026, 3, 4, 5, 6, 7), "share-20260304-050607.txt");
}

}  // namespace
