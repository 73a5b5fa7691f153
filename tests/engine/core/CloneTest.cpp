/*
 * Checks that Engine::Instantiate makes an independent deep copy of an object. The source tree is
 * built with references that point both inside and outside of it, since the two are treated
 * differently: inner ones must lead to the copy's own parts, outer ones to the same object as
 * before. The second test covers placing a copy under a parent.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

namespace pt {
namespace {

using test::Recorder;

TEST(CloneTest, CopiesHierarchyFieldsAndRemapsInnerReferences) {
  Engine engine(test::HeadlessConfig());
  GameObject* outside = engine.CreateObject("Outside");
  GameObject* root = engine.CreateObject("Dog");
  root->SetTag("Player");
  root->GetTransform().SetPosition(Vec3(1, 2, 3));
  GameObject* tail = engine.CreateObject("Tail", &root->GetTransform());
  tail->SetActive(false);
  auto* onRoot = root->AddComponent<Recorder>();
  onRoot->label = "root";
  onRoot->count = 7;
  // Points within the cloned tree, so the copy must be given its own tail here.
  onRoot->friendObject = Handle<GameObject>(tail);
  auto* onTail = tail->AddComponent<Recorder>();
  // Points outside the cloned tree, where there is no copy to switch to.
  onTail->friendObject = Handle<GameObject>(outside);
  onTail->SetEnabled(false);

  GameObject* copy = engine.Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Dog(Clone)");
  EXPECT_EQ(copy->Tag(), "Player");
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(1, 2, 3));
  ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
  GameObject& copiedTail = copy->GetTransform().GetChild(0)->GetGameObject();
  // The "(Clone)" suffix goes on the root; a child keeps its name, so lookups by name below the
  // root still work.
  EXPECT_EQ(copiedTail.Name(), "Tail");
  // The inactive flag and the disabled component further down are copied as states of their own,
  // so a clone does not wake up parts that were switched off.
  EXPECT_FALSE(copiedTail.ActiveSelf());

  auto* copiedRoot = copy->GetComponent<Recorder>();
  ASSERT_NE(copiedRoot, nullptr);
  EXPECT_NE(copiedRoot, onRoot);
  EXPECT_EQ(copiedRoot->label, "root");
  EXPECT_EQ(copiedRoot->count, 7);
  EXPECT_EQ(copiedRoot->friendObject.Get(), &copiedTail);  // inside: the copy's own child
  auto* copiedTailRecorder = copiedTail.GetComponent<Recorder>();
  ASSERT_NE(copiedTailRecorder, nullptr);
  EXPECT_EQ(copiedTailRecorder->friendObject.Get(), outside);  // outside: the same object
  EXPECT_FALSE(copiedTailRecorder->IsEnabled());

  // The original is untouched and the two live apart.
  copiedRoot->count = 1;
  EXPECT_EQ(onRoot->count, 7);
}

TEST(CloneTest, UnderAParentKeepsTheLocalPlacement) {
  Engine engine(test::HeadlessConfig());
  GameObject* original = engine.CreateObject("Coin");
  original->GetTransform().SetPosition(Vec3(0, 1, 0));
  GameObject* holder = engine.CreateObject("Holder");
  holder->GetTransform().SetPosition(Vec3(10, 0, 0));
  GameObject* copy = engine.Instantiate(*original, &holder->GetTransform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTransform().Parent(), &holder->GetTransform());
  // The original's (0, 1, 0) is taken as local to the holder at (10, 0, 0), giving (10, 1, 0).
  // Keeping the world position would have left the copy at (0, 1, 0).
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(10, 1, 0));
}

}  // namespace
}  // namespace pt
