/*
 * Spawns the player's dog and its partners through the game's loaders and checks what they get
 * wired to, then checks the dog's coat and a camera that trails a target. SpawnScene builds the
 * spawner with its camera rigs, and the assertions read the dog it leaves behind. Some tests run
 * in the shared dog world on the real templates; the edition tests write tiny templates to a
 * temporary folder and build their own engine on it, so the product name and stored dog number can
 * vary. Both must be set before the scene is built, because the dog is spawned during that
 * construction.
 */
#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/store/PrefsStore.h"
#include "game/player/BeagleCameraFollow.h"
#include "game/player/ChangeMaterials.h"
#include "game/player/LoadPartner.h"
#include "game/player/OutDoorLoadDogs.h"
#include "packages/ambience/AmbienceSequencer.h"
#include "packages/nav_markers/OnScreenNavigator.h"
#include "packages/sky/SkySystem.h"
#include "tests/game/player/DogTestSupport.h"

namespace pt::test {
namespace {

// A scene's spawner with its two camera rigs, built inactive so the fields are set before the
// spawner's creation hook runs.
struct SpawnScene {
  // With withSmallRig false the spawner gets a null small rig. With wireEverything false the sky,
  // ambience and main camera stay null and are not assigned, so a test that reads them has to ask
  // for them.
  explicit SpawnScene(Engine& engine, bool scalePlayer = false, bool withSmallRig = true,
                      bool wireEverything = false) {
    spawn = engine.CreateObject("Spawn");
    normal = engine.CreateObject("CameraRig")->AddComponent<StateDrivenCamera>();
    if (withSmallRig)
      small = engine.CreateObject("CameraRigSmall")->AddComponent<StateDrivenCamera>();
    GameObject* holder = engine.CreateObject("Spawner");
    holder->SetActive(false);
    spawner = holder->AddComponent<OutDoorLoadDogs>();
    spawner->playerParent = &spawn->GetTransform();
    spawner->cameraDriven = normal;
    spawner->cameraDrivenSmall = small;
    spawner->ScalePlayer = scalePlayer;
    spawner->playerScale = 1.5f;
    if (wireEverything) {
      sky = engine.CreateObject("Sky")->AddComponent<SkySystem>();
      ambience = engine.CreateObject("Ambience")->AddComponent<AmbienceSequencer>();
      camera = engine.CreateObject("MainCamera")->AddComponent<Camera>();
      spawner->caelorMgr = sky;
      spawner->am = ambience;
      spawner->playerCamera = camera;
      spawner->isLoadUI = true;
    }
    holder->SetActive(true);
    // Read after activation, since that is what spawns the dog; no frame has to run in between. It
    // stays null if nothing was spawned, so tests assert on it before using it.
    dog = spawner->player.Get();
  }
  GameObject* spawn = nullptr;
  StateDrivenCamera* normal = nullptr;
  StateDrivenCamera* small = nullptr;
  OutDoorLoadDogs* spawner = nullptr;
  // The pointers here are borrowed: the engine owns the objects, so a SpawnScene must not be used
  // after its engine is gone.
  GameObject* dog = nullptr;
  SkySystem* sky = nullptr;
  AmbienceSequencer* ambience = nullptr;
  Camera* camera = nullptr;
};

using DogSpawnTest = DogWorld;

TEST_F(DogSpawnTest, SpawnsTheDogAtTheSpawnPointAndPointsTheRigAtIt) {
  auto* hud = engine.CreateObject("HUD")->AddComponent<RecordingHud>();
  LogCapture log;
  SpawnScene scene(engine, true);
  ASSERT_NE(scene.dog, nullptr);
  EXPECT_EQ(scene.dog->Name(), "Animal");
  EXPECT_EQ(scene.dog->GetTransform().Parent(), &scene.spawn->GetTransform());
  EXPECT_EQ(scene.dog->GetTransform().LocalPosition(), Vec3(0));
  // The plain edition never scales, whatever ScalePlayer says.
  EXPECT_EQ(scene.dog->GetTransform().LocalScale(), Vec3(1));
  auto* move = scene.dog->GetComponent<PlayerMoveController>();
  // The template's unscaled speed. A dog scaled by the scene's 1.5 would run at 15 instead.
  EXPECT_FLOAT_EQ(move->velocity, 10.0f);
  EXPECT_EQ(scene.normal->GetFollow(), &scene.dog->GetTransform());
  EXPECT_EQ(scene.normal->GetLookAt(), &scene.dog->GetTransform());
  EXPECT_EQ(scene.normal->GetAnimatedTarget(), scene.dog->GetComponent<Animator>());
  EXPECT_EQ(move->cameraDriven.Get(), scene.normal);
  EXPECT_TRUE(scene.normal->GetGameObject().ActiveSelf());
  EXPECT_FALSE(scene.small->GetGameObject().ActiveSelf());
  EXPECT_EQ(hud->binds, 1);
  EXPECT_EQ(hud->player, move);
  EXPECT_EQ(hud->questJournal, scene.dog->GetComponent("QuestJournal"));
  EXPECT_NE(hud->questJournal, nullptr);
  Frames(3);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The spawner hands the dog to the sky, the ambience and the dog's navigator (with the main
// camera), and builds the HUD under itself.
TEST_F(DogSpawnTest, TheSkyTheAmbienceTheNavigatorAndTheHudAreWired) {
  LogCapture log;
  SpawnScene scene(engine, false, true, true);
  ASSERT_NE(scene.dog, nullptr);
  EXPECT_EQ(scene.sky->player.Get(), scene.dog);
  EXPECT_EQ(scene.ambience->player.Get(), scene.dog);
  auto* navigator = scene.dog->GetComponentInChildren<OnScreenNavigator>(true);
  ASSERT_NE(navigator, nullptr);
  EXPECT_EQ(navigator->playerCamera.Get(), scene.camera);
  Transform* ui = scene.spawner->GetTransform().Find("UI");
  ASSERT_NE(ui, nullptr) << "the HUD template is built under the spawner";
  EXPECT_NE(ui->GetGameObject().GetComponent("Canvas"), nullptr);
}

// Editions with their own dog templates, in an assets folder of the test's own.
class DogEditionTest : public ::testing::Test {
 protected:
  DogEditionTest() {
    // The preferences are static and shared by all engines in the process, so they are reset here
    // and again in the destructor to keep a dog number from leaking between tests.
    PlayerPrefsKey::ResetRunTimeFields();
    namespace fs = std::filesystem;
    const fs::path assets = TempFolder();
    // The real settings are copied first, from a fresh HeadlessConfig, because config is
    // redirected to the temporary folder at the end of this constructor. Engines therefore have to
    // be built in the test body, not as a fixture member initialised earlier.
    fs::copy_file(fs::path(HeadlessConfig().assetsPath) / "settings.json",
                  assets / "settings.json");
    fs::create_directories(assets / "templates/OutDoor");
    // The object names differ from the file names so that the spawned dog's name tells which
    // template was loaded. Animal3 alone is marked small, which is what should bring in the small
    // rig.
    Write(assets / "templates/OutDoor/Animal.json", "Plain", false);
    Write(assets / "templates/OutDoor/Animal3.json", "Third", true);
    Write(assets / "templates/OutDoor/Partner.json", "Friend", false);
    config.assetsPath = assets.string();
  }
  ~DogEditionTest() override { PlayerPrefsKey::ResetRunTimeFields(); }
  static void Write(const std::filesystem::path& file, const std::string& name, bool small) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be loaded as soon as Write returns.
    std::ofstream(file) << R"({"object": {"name": ")" << name
                        << R"(", "components": [{"type": "PlayerMoveController", "fields":
                        {"isSmall": )"
                        << (small ? "true" : "false") << "}}]}}";
  }
  EngineConfig config = HeadlessConfig();
};

TEST_F(DogEditionTest, ProductNameChoosesTheTemplateAndTheScaling) {
  struct Case {
    std::string product;
    int dog;
    bool scalePlayer;
    std::string spawned;
    float scale;
    bool smallRig;
  };
  // Rows one and two share dog 3 but differ in product: the first ignores the number and gets
  // "Plain", the second loads Animal3 and gets "Third". Numbers without a template, 7 and -1, fall
  // back to "Plain". Rows five and six differ only in scalePlayer, which gives 1.5 or 1.
  const std::vector<Case> cases = {
      {"Pawtown", 3, true, "Plain", 1.0f, false},
      {"Fennick Meadows", 3, false, "Third", 1.0f, true},
      {"Fennick Meadows", 7, false, "Plain", 1.0f, false},  // no template for dog 7
      {"Fennick Meadows", -1, false, "Plain", 1.0f, false},
      {"Corvale Ridge", 3, true, "Plain", 1.5f, false},
      {"Corvale Ridge", 3, false, "Plain", 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product + " " + std::to_string(c.dog));
    // A new engine per row keeps objects from the previous row out of the scene. It is declared
    // before the scene, so it outlives the pointers held there.
    Engine engine{config};
    LogCapture log;
    engine.GetSettings().SetProductName(c.product);
    PlayerPrefsKey::Store().SetInt(PlayerPrefsKey::kCurrentDog, c.dog);
    SpawnScene scene(engine, c.scalePlayer);
    ASSERT_NE(scene.dog, nullptr);
    EXPECT_EQ(scene.dog->Name(), c.spawned);
    EXPECT_EQ(scene.dog->GetTransform().LocalScale(), Vec3(c.scale));
    auto* move = scene.dog->GetComponent<PlayerMoveController>();
    // Speed grows with size: 10 * 1.5 = 15 in the scaled row, 10 in the others.
    EXPECT_FLOAT_EQ(move->velocity, 10.0f * c.scale);
    EXPECT_EQ(scene.small->GetGameObject().ActiveSelf(), c.smallRig);
    EXPECT_EQ(scene.normal->GetGameObject().ActiveSelf(), !c.smallRig);
    StateDrivenCamera* used = c.smallRig ? scene.small : scene.normal;
    EXPECT_EQ(move->cameraDriven.Get(), used);
    EXPECT_EQ(used->GetFollow(), &scene.dog->GetTransform());
    EXPECT_EQ(log.Errors().empty(), true);
    // Partners come at their spots, scaled in the same edition only.
    GameObject* spot = engine.CreateObject("Spot");
    spot->GetTransform().SetPosition(Vec3(4, 0, 2));
    GameObject* holder = engine.CreateObject("Partners");
    auto* partners = holder->AddComponent<LoadPartner>();
    partners->partnerTrans = {&spot->GetTransform()};
    partners->ScalePlayer = c.scalePlayer;
    partners->playerScale = 1.5f;
    // Unlike the spawner, the partner loader sits on an active object and gets its fields after
    // being added, so they must all be set before this frame, after which the partner is expected.
    engine.Frame();
    ASSERT_EQ(spot->GetTransform().ChildCount(), 1);
    GameObject& friendDog = spot->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(friendDog.Name(), "Friend");
    EXPECT_EQ(friendDog.GetTransform().Position(), Vec3(4, 0, 2));
    EXPECT_EQ(friendDog.GetTransform().LocalScale(), Vec3(c.scale));
  }
}

TEST_F(DogEditionTest, WithoutASmallRigOnlyTheNormalRigIsTouched) {
  Engine engine{config};
  SpawnScene scene(engine, false, false);
  ASSERT_NE(scene.dog, nullptr);
  EXPECT_TRUE(scene.normal->GetGameObject().ActiveSelf());
  EXPECT_EQ(scene.dog->GetComponent<PlayerMoveController>()->cameraDriven.Get(), scene.normal);
}

class DogLookTest : public DogWorld {
 protected:
  void SetUp() override {
    Ground();
    dog = Dog();
    looks = dog->GetComponent<ChangeMaterials>();
    Frames(1);
  }
  GameObject* dog = nullptr;
  ChangeMaterials* looks = nullptr;
};

TEST_F(DogLookTest, EachDogIndexWearsItsLookAndTheSecondBodyFromSkin2Id) {
  ASSERT_GE(looks->materials.size(), 6u);
  const int second = looks->skin2Id;
  ASSERT_GT(second, 0);
  // The two indices on either side of the switch: skin2Id - 1 is the last to show playerSkin,
  // skin2Id the first to show playerSkin1. The check above that skin2Id is positive keeps the
  // lower index valid.
  for (int id : {second - 1, second}) {
    SCOPED_TRACE(id);
    looks->ChangePlayer(id);
    const bool first = id < second;
    EXPECT_EQ(looks->playerSkin->GetGameObject().ActiveSelf(), first);
    EXPECT_EQ(looks->playerSkin1->GetGameObject().ActiveSelf(), !first);
    Renderer* body = first ? looks->playerSkin.Get() : looks->playerSkin1.Get();
    EXPECT_EQ(body->GetSharedMaterial(), looks->materials[id]);
    for (auto& part : looks->coatRenderers)
      EXPECT_EQ(part->GetSharedMaterial(), looks->materials[id]);
  }
  // Every look differs in its coat colour.
  std::set<std::vector<float>> coats;
  // The set drops duplicates, so two looks sharing a colour would leave it smaller than the
  // material list.
  for (auto& m : looks->materials) coats.insert({m->color.r, m->color.g, m->color.b});
  EXPECT_EQ(coats.size(), looks->materials.size());
}

TEST_F(DogLookTest, UnknownIndexKeepsTheLookAndChangesFollowTheSelection) {
  looks->ChangePlayer(1);
  Renderer* body = looks->playerSkin.Get();
  // Covers both edges of the valid range, just below zero and one past the last index, plus a
  // value far outside.
  for (int id : {-1, static_cast<int>(looks->materials.size()), 1000}) {
    looks->ChangePlayer(id);
    EXPECT_EQ(body->GetSharedMaterial(), looks->materials[1]);
  }
  PlayerPrefsKey::PlayerChange(2);  // selected elsewhere: the dog follows
  EXPECT_EQ(body->GetSharedMaterial(), looks->materials[2]);
  // Showing the dog again re-applies the stored selection.
  looks->ChangePlayer(0);
  // ChangePlayer(0) altered the look without touching the stored selection, still 2 from
  // PlayerChange, so showing the mesh brings material 2 back.
  move->SetMesh(true);
  EXPECT_EQ(body->GetSharedMaterial(), looks->materials[2]);
  // Once the dog is gone its subscription calls nothing.
  engine.Destroy(dog);
  Frames(1);
  // The delegate is static and outlives the dog, so a leftover subscription would point at a
  // destroyed component. The call below then runs with no subscribers.
  EXPECT_FALSE(PlayerPrefsKey::onPlayerChangeDelegate.HasSubscribers());
  PlayerPrefsKey::PlayerChange(0);
}

TEST_F(DogWorld, FollowCameraGlidesTowardsTheTargetAndLooksAtIt) {
  GameObject* target = engine.CreateObject("Target");
  target->GetTransform().SetPosition(Vec3(0, 0, 10));
  GameObject* cam = engine.CreateObject("Camera");
  auto* follow = cam->AddComponent<BeagleCameraFollow>();
  follow->target = &target->GetTransform();
  follow->offset = Vec3(0, 3, -6);
  follow->SmoothSpeed = 3.0f;  // a tenth of the way each 1/30 s frame
  Frames(1);
  // The goal is target plus offset: (0, 0, 10) + (0, 3, -6) = (0, 3, 4). Starting at the origin, a
  // step of 3 / 30 = 0.1 covers a tenth of that, giving (0, 0.3, 0.4).
  EXPECT_NEAR(glm::distance(cam->GetTransform().Position(), Vec3(0, 0.3f, 0.4f)), 0.0f, 1e-4f);
  // Each frame leaves nine tenths of the gap, so after 200 more the initial distance of 5 has
  // shrunk far below the tolerance.
  Frames(200);
  EXPECT_NEAR(glm::distance(cam->GetTransform().Position(), Vec3(0, 3, 4)), 0.0f, 1e-3f);
  // From the settled camera to the target: (0, 0, 10) - (0, 3, 4) = (0, -3, 6). A dot product of 1
  // between unit vectors means they point the same way.
  const Vec3 look = glm::normalize(Vec3(0, -3, 6));
  EXPECT_NEAR(glm::dot(cam->GetTransform().Forward(), look), 1.0f, 1e-4f);
  engine.Destroy(target);
  Frames(2);  // a lost target leaves the camera where it is
  EXPECT_NEAR(glm::distance(cam->GetTransform().Position(), Vec3(0, 3, 4)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace pt::test
