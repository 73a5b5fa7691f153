/*
 * Pins down the delivery rules of the quest message bus: who hears a post, in what order, and what
 * happens when listeners post, subscribe, unsubscribe or destroy objects while a delivery is
 * running. Listeners append to `heard`, and comparing that whole list checks order and absence
 * together. A post made outside a delivery has reached its listeners, along with the posts they
 * queued, by the time Post returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/quest/QuestMessages.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class QuestMessagesTest : public ::testing::Test {
 protected:
  // A listener that writes "<tag>:<message>/<parameter>" into `heard`.
  QuestMessages::Listener Note(const std::string& tag) {
    // The tag is captured by copy because the listener outlives this call and its argument.
    return [this, tag](const QuestMessage& m) {
      heard.push_back(tag + ":" + std::string(m.message) + "/" + std::string(m.parameter));
    };
  }
  Engine engine{HeadlessConfig()};
  // Must stay below `engine`: members are initialised in the order they are declared, and this one
  // needs the engine built.
  QuestMessages& messages = QuestMessages::Of(engine);
  std::vector<std::string> heard;
};

TEST_F(QuestMessagesTest, ReachesOnlyTheListenersOfThatPairInSubscriptionOrder) {
  messages.Subscribe(nullptr, "Visit", "Pond", Note("a"));
  // This pair and the next each share one half with "Visit/Pond", so matching on the message or
  // the parameter alone would be caught.
  messages.Subscribe(nullptr, "Visit", "Deck", Note("other"));
  messages.Subscribe(nullptr, "Mail", "Pond", Note("other"));
  messages.Subscribe(nullptr, "Visit", "Pond", Note("b"));
  messages.Post(nullptr, "Visit", "Pond");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:Visit/Pond", "b:Visit/Pond"}));
}

TEST_F(QuestMessagesTest, ListenersReadTheFirstValueAsIntOrText) {
  struct Case {
    std::vector<Value> values;
    int asInt;
    std::string asText;
  };
  // Just the first value counts, and it is not converted: "MailCall" followed by 3 gives the
  // fallback -1 rather than 3, and neither 2.5 nor true reads as an int.
  const std::vector<Case> cases = {
      {{}, -1, "null"},
      {{Value(12)}, 12, "null"},
      {{Value("MailCall"), Value(3)}, -1, "MailCall"},
      {{Value(2.5f)}, -1, "null"},
      {{Value(true)}, -1, "null"},
  };
  for (const Case& c : cases) {
    int gotInt = 0;
    std::string gotText;
    Object* gotSender = nullptr;
    const int id = messages.Subscribe(nullptr, "Reward", "Coin", [&](const QuestMessage& m) {
      gotInt = m.FirstInt(-1);
      gotText = m.FirstText("null");
      gotSender = m.sender;
    });
    GameObject* sender = engine.CreateObject("Sender");
    messages.Post(sender, "Reward", "Coin", c.values);
    EXPECT_EQ(gotInt, c.asInt) << c.values.size();
    EXPECT_EQ(gotText, c.asText);
    EXPECT_EQ(gotSender, sender);
    // The listener holds references to locals of this turn, so it must be gone before they are.
    messages.Unsubscribe(id);
  }
}

TEST_F(QuestMessagesTest, PostsMadeDuringADeliveryWaitUntilItEnds) {
  messages.Subscribe(nullptr, "Mail", "Read", [&](const QuestMessage&) {
    heard.push_back("first heard Mail");
    // Delivered at once, this would put "coins 10" ahead of "second:Mail/Read". Both posts wait
    // instead, then go out in the order they were made.
    messages.Post(nullptr, "Reward", "Coin", Value(10));
    messages.Post(nullptr, "Visit", "Pond");
  });
  messages.Subscribe(nullptr, "Mail", "Read", Note("second"));
  messages.Subscribe(nullptr, "Reward", "Coin", [&](const QuestMessage& m) {
    heard.push_back("coins " + std::to_string(m.FirstInt(0)));
  });
  messages.Subscribe(nullptr, "Visit", "Pond", Note("visit"));
  messages.Post(nullptr, "Mail", "Read");
  EXPECT_EQ(heard, (std::vector<std::string>{"first heard Mail", "second:Mail/Read", "coins 10",
                                             "visit:Visit/Pond"}));
}

TEST_F(QuestMessagesTest, RemovedAndDestroyedListenersAreSkippedMidDelivery) {
  Handle<GameObject> doomed = engine.CreateObject("Doomed");
  int dropped = 0;
  messages.Subscribe(nullptr, "Car", "Damaged", [&](const QuestMessage&) {
    heard.push_back("first");
    // The second Post runs this listener again when the object has gone, hence the check on the
    // handle. `dropped` is captured by reference because its id is assigned after this
    // subscription.
    if (doomed) engine.Destroy(doomed.Get());
    messages.Unsubscribe(dropped);
  });
  messages.Subscribe(doomed.Get(), "Car", "Damaged", Note("destroyed"));
  dropped = messages.Subscribe(nullptr, "Car", "Damaged", Note("unsubscribed"));
  messages.Subscribe(nullptr, "Car", "Damaged", Note("last"));
  messages.Post(nullptr, "Car", "Damaged");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "last:Car/Damaged"}));
  engine.Frame();  // the destroyed object's memory goes; its subscription must not be touched
  heard.clear();
  messages.Post(nullptr, "Car", "Damaged");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "last:Car/Damaged"}));
  EXPECT_EQ(messages.SubscriptionCount(), 2u);
}

TEST_F(QuestMessagesTest, AListenerSubscribedDuringADeliveryHearsTheNextPost) {
  messages.Subscribe(nullptr, "Visit", "Home", [&](const QuestMessage&) {
    heard.push_back("host");
    // Limits the subscribing and posting to the first run; without it each delivery would queue
    // another. The twenty empty listeners make the list grow while it is being delivered to. The
    // first post logs "host" alone, the queued one "host" and then "late".
    if (heard.size() == 1) {
      for (int i = 0; i < 20; ++i) messages.Subscribe(nullptr, "Visit", "Home", [](auto&) {});
      messages.Subscribe(nullptr, "Visit", "Home", Note("late"));
      messages.Post(nullptr, "Visit", "Home");  // queued: the late listener hears this one
    }
  });
  messages.Post(nullptr, "Visit", "Home");
  EXPECT_EQ(heard, (std::vector<std::string>{"host", "host", "late:Visit/Home"}));
}

TEST_F(QuestMessagesTest, UnsubscribeAllEndsEveryPairOfAnOwner) {
  GameObject* owner = engine.CreateObject("Owner");
  messages.Subscribe(owner, "Reward", "Coin", Note("owner"));
  messages.Subscribe(owner, "Reset", "Failed", Note("owner"));
  messages.Subscribe(nullptr, "Reward", "Coin", Note("other"));
  // The owner is still alive, so its silence comes from this call and not from its destruction.
  messages.UnsubscribeAll(owner);
  messages.Post(nullptr, "Reward", "Coin");
  messages.Post(nullptr, "Reset", "Failed");
  EXPECT_EQ(heard, (std::vector<std::string>{"other:Reward/Coin"}));
}

}  // namespace
}  // namespace pt::test
