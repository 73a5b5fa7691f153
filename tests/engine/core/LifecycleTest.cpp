/*
 * Checks the order and timing of component hooks: Recorder components write to one static journal,
 * and the tests compare what it holds after a step. The fixture gives each test its own headless
 * engine, and the test runs frames by hand. Take empties the journal as it reads it, so where it
 * is called decides which hooks an expectation sees.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

PT_REGISTER_COMPONENT(Recorder);

std::vector<std::string> Take() {
  auto j = Recorder::Journal();
  Recorder::Journal().clear();
  return j;
}

// Matches the label with its colon at position 0, so "a" does not pick up "ab:Start", and strips
// both: "b:Start" becomes "Start".
std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& label) {
  std::vector<std::string> out;
  for (const auto& e : journal)
    if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
  return out;
}

class LifecycleTest : public ::testing::Test {
 protected:
  // The journal is static and outlives the engine, so entries left by an earlier test in the same
  // process must go first.
  void SetUp() override { Take(); }
  Engine engine{HeadlessConfig()};
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  GameObject* go = engine.CreateObject("A");
  go->AddComponent<Recorder>()->label = "a";
  // Awake and OnEnable ran at creation with the default label.
  EXPECT_EQ(Take(), (std::vector<std::string>{"R:Awake", "R:OnEnable"}));
  engine.Frame();  // 1/30 s: one physics step
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  engine.Frame();  // the accumulator now holds two steps
  // One step in the first 1/30 s and three in the first 2/30 s mean a physics step longer than
  // 1/60 s and no longer than 1/45 s; a step outside that range breaks these counts.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:FixedUpdate", "a:FixedUpdate", "a:Update",
                                              "a:LateUpdate"}));
  engine.Destroy(go);
  engine.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsBeforeItsFirstHook) {
  GameObject* go = engine.CreateObject("A");
  auto* r = go->AddComponent<Recorder>();
  r->label = "a";
  // onUpdate runs in each Update of a, so without this flag every frame would add another
  // Recorder.
  bool made = false;
  r->onUpdate = [&](Recorder& self) {
    if (made) return;
    made = true;
    // Awake and OnEnable run inside AddComponent, before the label is set, so they are journaled
    // under R and Only leaves them out.
    auto* child = self.GetGameObject().AddComponent<Recorder>();
    child->label = "b";
  };
  engine.Frame();
  auto b = Only(Take(), "b");
  // Created in a's Update: no Update this frame, but its Start comes before its LateUpdate.
  EXPECT_EQ(b, (std::vector<std::string>{"Start", "LateUpdate"}));
  engine.Frame();
  EXPECT_EQ(Only(Take(), "b"),
            (std::vector<std::string>{"FixedUpdate", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, DisablingStopsOnlyFrameHooks) {
  GameObject* go = engine.CreateObject("A");
  auto* r = go->AddComponent<Recorder>();
  r->label = "a";
  engine.Frame();
  r->Invoke("Tick", 0.1);
  r->SetEnabled(false);
  // Drops the first frame's hooks and the OnDisable from SetEnabled. The five frames that follow
  // last about 0.167 s, enough for the 0.1 s call.
  Take();
  for (int i = 0; i < 5; ++i) engine.Frame();
  // No Update, but the delayed call still fired.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:Tick"}));
  r->SetEnabled(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedObjectIsDeadAtOnce) {
  GameObject* parent = engine.CreateObject("P");
  GameObject* child = engine.CreateObject("C", &parent->GetTransform());
  auto* r = child->AddComponent<Recorder>();
  r->label = "c";
  Handle<GameObject> hp(parent);
  Handle<Recorder> hr(r);
  engine.Frame();
  Take();
  engine.Destroy(parent);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hr);
  EXPECT_EQ(engine.FindObject("C"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_TRUE(Take().empty());  // hooks wait for the frame's end
  engine.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyDuringFrameSkipsLaterHooks) {
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B");
  auto* ra = a->AddComponent<Recorder>();
  ra->label = "a";
  b->AddComponent<Recorder>()->label = "b";
  engine.Frame();
  Take();
  // a was created first and its Update comes before b's. By then b has had this frame's two
  // physics steps, so it loses Update and LateUpdate but still gets its teardown hooks.
  ra->onUpdate = [&](Recorder&) { engine.Destroy(b); };
  engine.Frame();
  auto journal = Take();
  EXPECT_EQ(Only(journal, "b"),
            (std::vector<std::string>{"FixedUpdate", "FixedUpdate", "OnDisable", "OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyKillsWhenDue) {
  GameObject* a = engine.CreateObject("A");
  engine.Destroy(a, 0.5);
  // The object lives on until its delay is over, so a handle made after Destroy is still valid.
  // 0.5 s at 1/30 s a frame is 15 frames; the cap of 100 ends the loop if the object never dies.
  Handle<GameObject> h(a);
  int frames = 0;
  while (h && frames < 100) {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 15);
}

TEST_F(LifecycleTest, InactiveObjectWaitsForAwake) {
  GameObject* parent = engine.CreateObject("P");
  parent->SetActive(false);
  GameObject* child = engine.CreateObject("C", &parent->GetTransform());
  // Awake is held back while the parent is inactive, so the label is already c when it runs. On an
  // active object it would be journaled under R.
  child->AddComponent<Recorder>()->label = "c";
  engine.Frame();
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  engine.Frame();
  auto j = Take();
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ(j[0], "c:Awake");
  EXPECT_EQ(j[1], "c:OnEnable");
  EXPECT_EQ(j[2], "c:Start");
  parent->SetActive(false);
  // OnDisable runs inside SetActive, with no frame in between. The child's own flag stays true; it
  // is inactive through its parent.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnDisable"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(LifecycleTest, LookupsInChildrenParentsAndScene) {
  GameObject* root = engine.CreateObject("Root");
  GameObject* mid = engine.CreateObject("Mid", &root->GetTransform());
  GameObject* leaf = engine.CreateObject("Leaf", &mid->GetTransform());
  auto* r = leaf->AddComponent<Recorder>();
  leaf->SetTag("Player");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
  // The upward search begins at the object itself, so the leaf's own Transform is found before
  // those of Mid and Root.
  EXPECT_EQ(leaf->GetComponentInParent<Transform>(), &leaf->GetTransform());
  EXPECT_EQ(engine.FindObject("Root/Mid/Leaf"), leaf);
  EXPECT_EQ(engine.FindWithTag("Player"), leaf);
  EXPECT_EQ(leaf->Path(), "Root/Mid/Leaf");
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), r);
}

TEST_F(LifecycleTest, MethodsByNameAndBadNames) {
  LogCapture log;
  auto* r = engine.CreateObject("A")->AddComponent<Recorder>();
  // CallMethod finds Add by the name registered in Recorder::Reflect and passes 5 on. An unknown
  // method gives false and an unknown component type gives null, each with a logged message.
  EXPECT_TRUE(r->CallMethod("Add", 5));
  EXPECT_EQ(r->count, 5);
  EXPECT_FALSE(r->CallMethod("Missing"));
  EXPECT_TRUE(log.Contains("No method 'Missing' on Recorder"));
  EXPECT_EQ(engine.CreateObject("B")->AddComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(log.Contains("unknown component type 'NoSuchType'"));
}

// Keeps its events in a list of its own, not in the journal, with a separate word for each flag
// value.
class Pauser : public Component {
 public:
  static void Reflect(TypeBuilder<Pauser>&) {}
  void OnApplicationPause(bool p) override { events.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { events.push_back(f ? "focus" : "blur"); }
  std::vector<std::string> events;
};

TEST_F(LifecycleTest, ApplicationEventsReachImplementers) {
  auto* p = engine.CreateObject("A")->AddComponent<Pauser>();
  p->SetEnabled(false);  // disabled components hear them too
  engine.SendPause(true);
  engine.SendFocus(false);
  engine.SendPause(false);
  EXPECT_EQ(p->events, (std::vector<std::string>{"pause", "blur", "resume"}));
}

}  // namespace
}  // namespace pt::test
