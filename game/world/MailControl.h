#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

// The mailbox: the dog walks up, the lid opens and a letter rises; 2 s later the mail panel
// shows one of the tips at random. Closing the panel sends the mailbox's quest message (the
// mail is read). Entries while the mail is out are ignored.
class MailControl : public pt::Component {
 public:
  bool IsPlay = false;
  pt::Handle<pt::Animator> MailBoxAni;
  pt::Handle<pt::GameObject> Mail;       // the letter in the world
  pt::Handle<pt::GameObject> MailPanel;  // the panel on the screen
  pt::Handle<pt::Text> TipsText;
  std::vector<std::string> Tips = {"Walking freely in the town", "Complete the quest to get coins",
                                   "Find something interesting"};

  static constexpr double kShowDelay = 2.0;

  static void Reflect(pt::TypeBuilder<MailControl>& t);

  void OnTriggerEnter(pt::Collider& other) override;
  void DelayShowMail();
  void HideMail();
};
