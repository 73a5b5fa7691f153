/*
 * Checks a finder that looks up a component by reference, path, tag or type, with the allowed
 * methods combined as flags. It tries them in that order and returns the first live match, or null
 * when there is none. The tests build lenses that differ in which method reaches them, then switch
 * them off one by one. The last test loads a finder from scene data, with good values and with bad
 * ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "packages/finder/ObjectFinder.h"
#include "tests/support/TestSupport.h"

namespace pt::test {

// The kind of component being looked for.
class Lens : public Component {
 public:
  static void Reflect(TypeBuilder<Lens>&) {}
};
// A component that keeps a finder for a Lens, set from data.
class LensSeeker : public Component {
 public:
  static void Reflect(TypeBuilder<LensSeeker>& t) { t.Field("finder", &LensSeeker::finder); }
  // The arguments are the method, the path and the tag. The test of bad values expects exactly
  // these defaults to survive.
  ObjectFinder<Lens> finder{kFindByTag, "/Main Camera", "MainCamera"};
};

PT_REGISTER_COMPONENT(Lens);
PT_REGISTER_COMPONENT(LensSeeker);

namespace {

class ObjectFinderTest : public ::testing::Test {
 protected:
  Lens* MakeLens(const std::string& name, const std::string& tag, Transform* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->SetTag(tag);
    return o->AddComponent<Lens>();
  }
  Engine engine{HeadlessConfig()};
};

// Four lenses, each found by one method only: the first by type (created first, untagged, not
// at the path), one at the path, one by tag, one held by reference.
TEST_F(ObjectFinderTest, EachMethodAndTheirOrderWhenCombined) {
  Lens* byType = MakeLens("Spare", "Untagged");
  GameObject* rig = engine.CreateObject("Rig");
  Lens* byPath = MakeLens("Main Camera", "Untagged", &rig->GetTransform());
  Lens* byTag = MakeLens("Tagged", "MainCamera");
  Lens* byRef = MakeLens("Held", "Untagged");
  GameObject* plain = engine.CreateObject("Main Camera");  // right path, no lens
  plain->SetTag("MainCamera");

  struct Case {
    int method;
    Lens* expected;
  };
  const std::vector<Case> cases = {
      {0, nullptr},
      {kFindByPath, byPath},
      {kFindByTag, byTag},
      {kFindByType, byType},
      {kFindByReference, byRef},
      {kFindByPath | kFindByTag | kFindByType | kFindByReference, byRef},
      {kFindByPath | kFindByTag | kFindByType, byPath},
      {kFindByTag | kFindByType, byTag},
  };
  for (const Case& c : cases) {
    // Path, tag and reference are filled in for every case, so only the method flags decide which
    // of them are used. With no flags the result is null even though all of them would match.
    ObjectFinder<Lens> finder(c.method, "/Rig/Main Camera", "MainCamera");
    finder.reference = Handle<Lens>(byRef);
    EXPECT_EQ(finder.Find(engine), c.expected) << "method " << c.method;
  }

  // Inactive or destroyed matches are passed over for the next method.
  ObjectFinder<Lens> all(15, "/Rig/Main Camera", "MainCamera");
  all.reference = Handle<Lens>(byRef);
  // An inactive object is out for the type search as well, so this lens does not turn up again at
  // the end.
  byRef->GetGameObject().SetActive(false);
  EXPECT_EQ(all.Find(engine), byPath);
  // The lens at the path is a child of the rig and becomes inactive through its parent.
  rig->SetActive(false);
  EXPECT_EQ(all.Find(engine), byTag);
  engine.Destroy(&byTag->GetGameObject());
  // No frame runs after the call to Destroy, so a destroyed object must be passed over at once.
  EXPECT_EQ(all.Find(engine), byType);
  engine.Destroy(&byType->GetGameObject());
  EXPECT_EQ(all.Find(engine), nullptr);
}

TEST_F(ObjectFinderTest, TagMethodTakesTheFirstTaggedObjectThatHasTheComponent) {
  // Created first, so a search that stopped at the first tagged object would come back with
  // nothing.
  engine.CreateObject("Decoy")->SetTag("MainCamera");
  Lens* second = MakeLens("Second", "MainCamera");
  ObjectFinder<Lens> finder;
  finder.tag = "MainCamera";
  EXPECT_EQ(finder.Find(engine), second);
}

TEST_F(ObjectFinderTest, SceneDataSetsEveryKeyAndBadValuesAreReported) {
  // A seeker whose finder may hold its own child lens by reference.
  auto build = [&](const std::string& fields) {
    auto data = nlohmann::json::parse(
        R"({"object": {"name": "Seeker", "components": [{"type": "LensSeeker", "fields": {"finder": )" +
        fields +
        R"(}}], "children": [{"id": "lens", "name": "Lens", "components": [{"type": "Lens"}]}]}})");
    return SceneLoader(engine).BuildTemplate(data, "finder.json", nullptr, nullptr, nullptr);
  };
  {
    LogCapture log;
    GameObject* root = build(
        R"({"method": 9, "path": "/Elsewhere", "tag": "Lenses", "reference": {"ref": "lens"}})");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const auto* seeker = root->GetComponent<LensSeeker>();
    EXPECT_EQ(seeker->finder.method, 9);
    EXPECT_EQ(seeker->finder.path, "/Elsewhere");
    EXPECT_EQ(seeker->finder.tag, "Lenses");
    // Nothing matches the path or the tag given here, so the child lens has to be reached by
    // another of the finder's methods.
    EXPECT_EQ(seeker->finder.Find(engine), root->GetComponentInChildren<Lens>());
    engine.Destroy(root);
    // The seeker and its lens are removed before the next build, so no case finds objects of an
    // earlier one.
    engine.Frame();
  }
  struct Bad {
    std::string fields, error;
  };
  // 16 lies just above 15, the value with all flags set. The others are a wrong type for a key, an
  // unknown key, and a value that is no object at all.
  for (const Bad& b : std::vector<Bad>{{R"({"method": 16})", "method"},
                                       {R"({"method": "tag"})", "method"},
                                       {R"({"path": 3})", "path"},
                                       {R"({"tags": "MainCamera"})", "tags"},
                                       {R"("MainCamera")", "expected an object"}}) {
    LogCapture log;
    GameObject* root = build(b.fields);
    ASSERT_NE(root, nullptr);
    // Stops the test unless there is exactly one error, which also makes the access to the first
    // element below valid.
    ASSERT_EQ(log.Errors().size(), 1u) << b.fields;
    EXPECT_NE(log.Errors()[0].find(b.error), std::string::npos) << log.Errors()[0];
    // The field keeps its defaults.
    auto* seeker = root->GetComponent<LensSeeker>();
    EXPECT_EQ(seeker->finder.method, kFindByTag);
    EXPECT_EQ(seeker->finder.path, "/Main Camera");
    EXPECT_EQ(seeker->finder.tag, "MainCamera");
    engine.Destroy(root);
    engine.Frame();
  }
}

}  // namespace
}  // namespace pt::test
