/*
 * Checks the two ways the engine tells others about changes. Components get OnActiveStateChanged
 * as soon as they go live or stop being live, next to the enable and disable hooks. Transforms are
 * instead collected: a watched one that changes is noted on its channel until TakeChanged hands
 * over the list and empties it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

// The hooks write through log without a null check, so log must be set before the component first
// goes live. The test adds it to an inactive child for that reason.
struct Live : Component {
  std::vector<std::string>* log = nullptr;
  void OnActiveStateChanged(bool active) override { log->push_back(active ? "live" : "gone"); }
  void OnEnable() override { log->push_back("enable"); }
  void OnDisable() override { log->push_back("disable"); }
};

TEST(ChangeTracking, ActiveStateIsToldOnceEachWayAndDestroyingCountsAtOnce) {
  Engine engine{HeadlessConfig()};
  std::vector<std::string> log;
  GameObject* parent = engine.CreateObject("Parent");
  GameObject* child = engine.CreateObject("Child", &parent->GetTransform());
  child->SetActive(false);
  auto* live = child->AddComponent<Live>();
  live->log = &log;
  EXPECT_TRUE(log.empty());  // on an inactive object: not live
  child->SetActive(true);
  live->SetEnabled(false);
  // A repeated call changes nothing and so adds no entries.
  live->SetEnabled(false);
  live->SetEnabled(true);
  parent->SetActive(false);
  parent->SetActive(true);
  using Log = std::vector<std::string>;
  // The pairs come from the child going active, the component going off, then on, the parent going
  // off, then on. The state change is told before the matching hook.
  EXPECT_EQ(log, (Log{"live", "enable", "gone", "disable", "live", "enable", "gone", "disable",
                      "live", "enable"}));
  log.clear();
  engine.Destroy(parent);
  EXPECT_EQ(log, Log{"gone"});  // at once; the disable hook waits for the end of the frame
  engine.Frame();
  EXPECT_EQ(log, (Log{"gone", "disable"}));
}

TEST(ChangeTracking, WatchedTransformsAreListedOnceUntilTakenAndTheDeadDropOut) {
  Engine engine{HeadlessConfig()};
  int channel = engine.AddChangeChannel();
  int other = engine.AddChangeChannel();
  GameObject* cart = engine.CreateObject("Cart");
  GameObject* box = engine.CreateObject("Box", &cart->GetTransform());
  GameObject* still = engine.CreateObject("Still");
  box->GetTransform().Watch(channel);
  still->GetTransform().Watch(channel);
  std::vector<Transform*> changed;
  engine.TakeChanged(channel, changed);
  EXPECT_TRUE(changed.empty());

  cart->GetTransform().SetPosition(Vec3(1, 0, 0));  // carries the watched child
  box->GetTransform().SetLocalScale(Vec3(2));
  // The box was touched twice, through its parent and directly, yet is listed once; the cart
  // itself is not watched.
  engine.TakeChanged(channel, changed);
  EXPECT_EQ(changed, std::vector<Transform*>{&box->GetTransform()});
  // The vector still held the box, so this also shows that TakeChanged replaces its contents.
  engine.TakeChanged(other, changed);
  EXPECT_TRUE(changed.empty()) << "channels are separate";

  still->SetLayer(4);  // a layer change is a change too
  box->GetTransform().SetPosition(Vec3(0, 3, 0));
  engine.TakeChanged(channel, changed);
  // The order is that of the changes.
  EXPECT_EQ(changed, (std::vector<Transform*>{&still->GetTransform(), &box->GetTransform()}));

  box->GetTransform().Unwatch(channel);
  box->GetTransform().SetPosition(Vec3(0, 4, 0));
  still->GetTransform().SetPosition(Vec3(0, 4, 0));
  engine.Destroy(still);
  // A leftover entry would be a pointer to freed memory.
  engine.Frame();  // its memory is gone: so is its entry
  engine.TakeChanged(channel, changed);
  EXPECT_TRUE(changed.empty());
}

}  // namespace
}  // namespace pt::test
