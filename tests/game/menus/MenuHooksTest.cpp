/*
 * Checks three helpers the menus rely on, each with its own headless engine: finding sprites by
 * resource path, building store links from settings, and dressing a dog in a coat. The sprite and
 * link tests compare results with literal paths and addresses, while the coat test compares
 * material pointers before and after a change of dog.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/StateDump.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprite.h"
#include "game/ads/StoreLink.h"
#include "game/player/ChangeMaterials.h"
#include "game/state/PlayerPrefsKey.h"
#include "tests/support/TestSupport.h"

namespace {

// A path works with or without its .png ending. Folders, absolute paths and paths that climb with
// ".." find nothing, even when the climb leads back to the sprites folder.
TEST(MenuHooksTest, SpritesByResourcePathAreFoundLikeTextures) {
  pt::Engine engine(pt::test::HeadlessConfig());
  pt::Resources& resources = engine.GetResources();
  struct Case {
    const char* path;
    const char* file;  // "" for none
  } cases[] = {
      {"OutDoor/Player0", "sprites/OutDoor/Player0.png"},
      {"OutDoor/Player0.png", "sprites/OutDoor/Player0.png"},
      {"OutDoor/Player99", ""},
      {"OutDoor", ""},  // a folder is not a picture
      {"../sprites/OutDoor/Player0", ""},
      {"/etc/passwd", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // FileFor, Exists and Load must agree on each path, so a caller may check with one and load
    // with another.
    EXPECT_EQ(pt::Sprite::FileFor(resources, c.path), c.file);
    EXPECT_EQ(pt::Sprite::Exists(resources, c.path), *c.file != '\0');
    auto sprite = pt::Sprite::Load(resources, c.path);
    EXPECT_EQ(sprite != nullptr, *c.file != '\0');
    if (sprite) {
      EXPECT_EQ(sprite->path, c.file);
    }
  }
}

TEST(MenuHooksTest, StoreLinksStartWithTheSettingAndLinksOpenedAreDumped) {
  pt::Engine engine(pt::test::HeadlessConfig());
  pt::Settings& settings = engine.GetSettings();
  EXPECT_EQ(StoreLink::ThisApp(settings),
            "https://play.google.com/store/apps/details?id=com.pawtown.game");
  // This is a copy, so edits reach the settings only through LoadFromJson.
  nlohmann::json raw = settings.Raw();
  raw["storeLinkBase"] = "https://store.example/app?id=";
  raw["applicationIdentifier"] = "com.pawtown.a b";
  settings.LoadFromJson(raw);
  // The id is percent-encoded and the base is used as written: the space becomes %20, and "x&y"
  // becomes x%26y, so the ampersand cannot start another query parameter.
  EXPECT_EQ(StoreLink::ThisApp(settings), "https://store.example/app?id=com.pawtown.a%20b");
  EXPECT_EQ(StoreLink::AppPage(settings, "x&y"), "https://store.example/app?id=x%26y");
  raw["storeLinkBase"] = 3;  // not a text: the store's own address
  settings.LoadFromJson(raw);
  EXPECT_EQ(StoreLink::Base(settings), StoreLink::kDefaultBase);

  // Before a link is opened the dump holds an empty array, not null or a missing key.
  EXPECT_EQ(pt::DumpState(engine)["links"], nlohmann::json::array());
  engine.App().OpenURL("https://store.example/app?id=1");
  EXPECT_EQ(pt::DumpState(engine)["links"],
            nlohmann::json::array({"https://store.example/app?id=1"}));
}

// A fixedLook of -1 follows the selected dog; 0 or more is an index into `materials`.
TEST(MenuHooksTest, FixedLookShowsItsDogAndIgnoresTheSelection) {
  pt::Engine engine(pt::test::HeadlessConfig());
  // The selection outlives a single engine, so it is reset to make dog 0 the starting choice.
  PlayerPrefsKey::ResetRunTimeFields();
  std::vector<pt::MaterialRef> coats;
  // The three materials are alike in content, but the checks compare pointers, so each coat can
  // still be told apart.
  for (int i = 0; i < 3; ++i) coats.push_back(std::make_shared<pt::Material>());
  auto make = [&](const std::string& name, int fixed) {
    pt::GameObject* dog = engine.CreateObject(name);
    auto* body =
        engine.CreateObject("Body", &dog->GetTransform())->AddComponent<pt::MeshRenderer>();
    auto* looks = dog->AddComponent<ChangeMaterials>();
    looks->materials = coats;
    looks->coatRenderers = {body};
    looks->fixedLook = fixed;
    return body;
  };
  pt::MeshRenderer* following = make("Following", -1);
  pt::MeshRenderer* fixed = make("Fixed", 2);
  engine.Frame();
  EXPECT_EQ(following->GetSharedMaterial(), coats[0]);
  EXPECT_EQ(fixed->GetSharedMaterial(), coats[2]);
  // No frame is run after this call: the following dog must change its coat during the call
  // itself.
  PlayerPrefsKey::PlayerChange(1);
  EXPECT_EQ(following->GetSharedMaterial(), coats[1]);
  EXPECT_EQ(fixed->GetSharedMaterial(), coats[2]);
}

}  // namespace
