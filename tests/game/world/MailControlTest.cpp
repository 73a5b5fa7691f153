/*
 * Walks a mailbox through its whole cycle: a visitor tagged Player enters, the letter appears, two
 * seconds later the panel with a tip replaces it, and closing the panel sends the message that the
 * fixture counts. The tests call the trigger methods by hand and let the delay pass with
 * RunFrames, so nothing depends on real collisions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/world/MailControl.h"
#include "packages/quest/QuestMessageSender.h"
#include "packages/quest/QuestMessages.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class MailControlTest : public ::testing::Test {
 protected:
  MailControlTest() {
    GameObject* box = engine.CreateObject("Mailbox");
    mail = box->AddComponent<MailControl>();
    box->AddComponent<QuestMessageSender>()->messages = {{"Mail", "Read", Value()}};
    letter = engine.CreateObject("Letter", &box->GetTransform());
    // Letter and panel start hidden, so a later ActiveSelf() of true can only come from the mail
    // control.
    letter->SetActive(false);
    panel = engine.CreateObject("MailPanel");
    panel->SetActive(false);
    mail->Mail = letter;
    mail->MailPanel = panel;
    mail->TipsText = engine.CreateObject("Tip", &panel->GetTransform())->AddComponent<Text>();
    GameObject* dog = engine.CreateObject("Dog");
    dog->SetTag("Player");
    dogCollider = dog->AddComponent<BoxCollider>();
    QuestMessages::Of(engine).Subscribe(nullptr, "Mail", "Read",
                                        [this](const QuestMessage&) { ++read; });
  }
  Engine engine{HeadlessConfig()};
  MailControl* mail = nullptr;
  GameObject* letter = nullptr;
  GameObject* panel = nullptr;
  BoxCollider* dogCollider = nullptr;
  int read = 0;
};

TEST_F(MailControlTest, TheLetterRisesThenATipShowsAndClosingReadsTheMail) {
  const std::vector<std::string> tips = mail->Tips;
  ASSERT_EQ(tips, (std::vector<std::string>{"Walking freely in the town",
                                            "Complete the quest to get coins",
                                            "Find something interesting"}));
  BoxCollider* ball = engine.CreateObject("Ball")->AddComponent<BoxCollider>();
  mail->OnTriggerEnter(*ball);
  EXPECT_FALSE(mail->IsPlay);
  mail->OnTriggerEnter(*dogCollider);
  EXPECT_TRUE(mail->IsPlay);
  EXPECT_TRUE(letter->ActiveSelf());
  // Entries while the mail is out are ignored: one show, 2 s after the first entry.
  engine.RunFrames(30);
  mail->OnTriggerEnter(*dogCollider);
  // 30 + 29 = 59 frames, one short of the 60 that make 2 s at 30 frames a second. The two frames
  // after that bring it to 61, just past the delay.
  engine.RunFrames(29);
  EXPECT_FALSE(panel->ActiveSelf());
  engine.RunFrames(2);
  EXPECT_FALSE(letter->ActiveSelf());
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_NE(std::find(tips.begin(), tips.end(), mail->TipsText->text), tips.end());
  EXPECT_EQ(read, 0);
  // Blanking the text exposes a second show, which would write a tip again. The ignored entry came
  // at frame 30, so its show would be due near frame 90, and this run goes on to frame 151.
  mail->TipsText->text = "";
  engine.RunFrames(90);
  EXPECT_EQ(mail->TipsText->text, "");  // the second entry scheduled no second show

  mail->HideMail();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(mail->IsPlay);
  EXPECT_EQ(read, 1);
  mail->OnTriggerEnter(*dogCollider);  // idle again: a new round
  EXPECT_TRUE(mail->IsPlay);
}

TEST_F(MailControlTest, NoTipsShowAnEmptyText) {
  mail->Tips.clear();
  // The old text proves that the show really writes an empty string and does not just skip the
  // field when there are no tips.
  mail->TipsText->text = "old";
  mail->OnTriggerEnter(*dogCollider);
  engine.RunFrames(61);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(mail->TipsText->text, "");
}

}  // namespace
}  // namespace pt::test
