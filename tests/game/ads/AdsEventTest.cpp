/*
 * Checks how an event keeps and calls its subscribers when the list changes during a call.
 * Listener components record each call in a shared list of strings, so both the order and the
 * missing calls can be compared. A subscriber is identified by its target together with its
 * method.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/AdsEvent.h"
#include "tests/support/TestSupport.h"

namespace {

class Listener : public pt::Component {
 public:
  static void Reflect(pt::TypeBuilder<Listener>&) {}
  AdsEvent* event = nullptr;
  std::vector<std::string>* calls = nullptr;
  Listener* other = nullptr;
  void Once() {
    calls->push_back(GetGameObject().Name() + " once");
    *event -= AdsEventHandler(this, &Listener::Once);
  }
  void Always() { calls->push_back(GetGameObject().Name() + " always"); }
  // Unsubscribes another listener while the event is being raised, before that listener's turn has
  // come.
  void RemoveOther() {
    calls->push_back(GetGameObject().Name() + " removes");
    *event -= AdsEventHandler(other, &Listener::Always);
  }
};

class AdsEventTest : public ::testing::Test {
 protected:
  Listener* Make(const std::string& name) {
    auto* l = engine.CreateObject(name)->AddComponent<Listener>();
    l->event = &event;
    l->calls = &calls;
    return l;
  }
  pt::Engine engine{pt::test::HeadlessConfig()};
  AdsEvent event;
  std::vector<std::string> calls;
};

TEST_F(AdsEventTest, SubscribersAreCalledInOrderAndCanRemoveThemselvesInsideTheCall) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  event += AdsEventHandler(a, &Listener::Once);
  event += AdsEventHandler(b, &Listener::Always);
  event += AdsEventHandler(a, &Listener::Once);  // already there: once is enough
  event.Invoke();
  event.Invoke();
  // A removed itself during the first call without making B miss its turn, so the second call
  // reaches B alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"A once", "B always", "B always"}));
  // Same target, other method: another subscriber.
  event += AdsEventHandler(b, &Listener::Once);
  EXPECT_EQ(event.Count(), 2u);
  event -= AdsEventHandler(a, &Listener::Always);  // never subscribed: nothing happens
  EXPECT_EQ(event.Count(), 2u);
}

TEST_F(AdsEventTest, OneRemovedOrDestroyedBeforeItsTurnIsNotCalled) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  Listener* c = Make("C");
  a->other = b;
  event += AdsEventHandler(a, &Listener::RemoveOther);
  event += AdsEventHandler(b, &Listener::Always);
  event += AdsEventHandler(c, &Listener::Always);
  engine.Destroy(&c->GetGameObject());
  // Destroying the object does not take its entry off the list; the entry only reads as dead.
  EXPECT_FALSE(event.Subscribers().back().Alive());
  event.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"A removes"});
  // B was removed and C is dead, so of three subscribers only A still counts.
  EXPECT_EQ(event.Count(), 1u);
  EXPECT_TRUE(event.HasSubscribers());
}

}  // namespace
