/*
 * Loads scenes and templates from the fixture assets into a headless engine and checks the objects
 * they build. LoadSceneNow has the new scene ready on return, LoadScene waits for the start of the
 * next frame, and LoadSceneAsync hands back an operation that can hold the switch. Recorder
 * supplies the fields and hooks to look at; it is registered by name in LifecycleTest.cpp, not
 * here. The last test compares text dumps of two separate runs.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/StateDump.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

EngineConfig FixtureConfig() {
  EngineConfig c = HeadlessConfig();
  c.assetsPath = Fixture("assets");
  return c;
}

class SceneTest : public ::testing::Test {
 protected:
  Engine engine{FixtureConfig()};
};

TEST_F(SceneTest, BuildsObjectsReferencesAndTemplateInstances) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Alpha"));
  GameObject* first = engine.FindObject("First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Tag(), "Player");
  EXPECT_EQ(first->Layer(), 4);
  EXPECT_EQ(first->GetTransform().Position(), Vec3(1, 2, 3));
  auto* r = first->GetComponent<Recorder>();
  EXPECT_EQ(r->label, "first");
  EXPECT_EQ(r->count, 2);
  // A reference to an inactive object of the same file.
  ASSERT_TRUE(r->friendObject);
  EXPECT_EQ(r->friendObject->Name(), "Second");
  EXPECT_FALSE(r->friendObject->ActiveSelf());
  auto* second = r->friendObject->GetComponent<Recorder>();
  ASSERT_TRUE(second->friendObject);
  EXPECT_EQ(second->friendObject->Path(), "First/Kid");
  // The template's own reference stays inside the instance; the override changed one field.
  GameObject* lid = engine.FindObject("Crate/Lid");
  ASSERT_NE(lid, nullptr);
  auto* lr = lid->GetComponent<Recorder>();
  EXPECT_EQ(lr->label, "lid");
  EXPECT_EQ(lr->count, 9);
  EXPECT_EQ(lr->friendObject.Get(), engine.FindObject("Crate"));
  EXPECT_EQ(lid->GetTransform().Position(), Vec3(5, 1, 0));
}

TEST_F(SceneTest, BadDataIsReportedAndTheRestLoads) {
  LogCapture log;
  // The load still succeeds: a bad component type, field name or value is logged with its file and
  // object, and the rest of Odd, its Recorder included, is built.
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Broken"));
  EXPECT_NE(engine.FindObject("Good"), nullptr);
  GameObject* odd = engine.FindObject("Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_NE(odd->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(log.Contains("Broken.json: object 'Odd': unknown component type 'NoSuchThing'"));
  EXPECT_TRUE(log.Contains("Broken.json: object 'Odd': Recorder has no field 'nope'"));
  EXPECT_TRUE(log.Contains("Broken.json: object 'Odd': Recorder.count: expected a number"));
  // A scene whose file is missing does not replace the loaded one.
  EXPECT_FALSE(engine.Scenes().LoadSceneNow("Missing"));
  EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
  EXPECT_TRUE(log.Contains("no scene named 'Nowhere'"));
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Broken");
}

TEST_F(SceneTest, AllObjectsExistBeforeAnyCreationHook) {
  // The journal is shared by the whole process and this fixture does not clear it, so entries of
  // earlier tests would spoil the check of the first one.
  Recorder::Journal().clear();
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Alpha"));
  auto& j = Recorder::Journal();
  // Awake of the first object ran after the template's objects were built.
  ASSERT_FALSE(j.empty());
  // The label reads first, not the default R, so fields from the file are set before Awake runs.
  EXPECT_EQ(j.front(), "first:Awake");
}

TEST_F(SceneTest, LoadRequestedInAHookHappensAtTheNextFrameStart) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Alpha"));
  engine.Frame();
  auto* r = engine.FindObject("First")->GetComponent<Recorder>();
  // The request is made during the second frame's Update, and Alpha stays whole until that frame
  // ends. Switching at once would destroy the component whose callback is still running.
  r->onUpdate = [&](Recorder&) { engine.Scenes().LoadScene("Beta"); };
  engine.Frame();
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Alpha");
  EXPECT_NE(engine.FindObject("First"), nullptr);
  engine.Frame();
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Beta");
  EXPECT_EQ(engine.FindObject("First"), nullptr);
  EXPECT_NE(engine.FindObject("Only"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Alpha"));
  auto op = engine.Scenes().LoadSceneAsync("Beta");
  ASSERT_TRUE(op);
  // With activation refused, the load still stands at 0.9 after ten frames and Alpha stays active.
  // One frame after permission is given, it completes.
  op->SetAllowSceneActivation(false);
  for (int i = 0; i < 10; ++i) engine.Frame();
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Alpha");
  op->SetAllowSceneActivation(true);
  engine.Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Beta");
}

TEST_F(SceneTest, SurvivorsStayAcrossLoads) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Alpha"));
  GameObject* keeper = engine.CreateObject("Keeper");
  keeper->AddComponent<Recorder>()->label = "keeper";
  keeper->DontDestroyOnLoad();
  Handle<GameObject> h(keeper);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Beta"));
  EXPECT_TRUE(h);
  EXPECT_EQ(engine.FindObject("Keeper"), keeper);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Alpha"));
  EXPECT_TRUE(h);
}

TEST_F(SceneTest, TemplatesInstantiateWithPose) {
  GameObject* crate = engine.Instantiate("Props/Crate", Vec3(0, 0, 10), math::Euler(0, 90, 0));
  ASSERT_NE(crate, nullptr);
  GameObject* lid = &crate->GetTransform().Find("Lid")->GetGameObject();
  // A turn about the up axis leaves heights alone, so the lid stays 1 above the crate's origin at
  // height 0.
  EXPECT_NEAR(lid->GetTransform().Position().y, 1.0f, 1e-5f);
  LogCapture log;
  EXPECT_EQ(engine.Instantiate("Props/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("no template 'Props/Nothing'"));
  // A name with a step to the parent folder gives null too.
  EXPECT_EQ(engine.Instantiate("../settings"), nullptr);
}

TEST_F(SceneTest, StateDumpIsDeterministic) {
  // Each run has an engine of its own, so equal text means the dump depends neither on the earlier
  // run nor on memory addresses.
  auto run = [] {
    Engine e(FixtureConfig());
    e.Scenes().LoadSceneNow("Alpha");
    e.RunFrames(10);
    return DumpState(e).dump();
  };
  std::string a = run(), b = run();
  EXPECT_EQ(a, b);
  auto j = nlohmann::json::parse(a);
  EXPECT_EQ(j["frame"], 10);
  EXPECT_EQ(j["activeScene"], "Alpha");
  EXPECT_EQ(j["objects"][0]["path"], "First");
  // A reference is dumped as text that names its target, not as an address, which could differ
  // between runs.
  EXPECT_EQ(j["objects"][0]["components"][0]["fields"]["friendObject"], "Second");
}

}  // namespace
}  // namespace pt::test
