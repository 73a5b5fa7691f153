/*
 * Takes the mailbox through one visit. Entry raises IsPlay and shows the letter, DelayShowMail
 * later swaps the letter for the panel and its tip, and HideMail closes the panel. IsPlay stays
 * set across the delay and the reading, and HideMail is the step that readies the box for another
 * entry.
 */
#include "game/world/MailControl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "packages/quest/QuestMessageSender.h"

PT_REGISTER_COMPONENT(MailControl);

void MailControl::Reflect(pt::TypeBuilder<MailControl>& t) {
  t.Field("IsPlay", &MailControl::IsPlay)
      .Field("MailBoxAni", &MailControl::MailBoxAni)
      .Field("Mail", &MailControl::Mail)
      .Field("MailPanel", &MailControl::MailPanel)
      .Field("TipsText", &MailControl::TipsText)
      .Field("Tips", &MailControl::Tips)
      .Method("DelayShowMail", &MailControl::DelayShowMail)
      .Method("HideMail", &MailControl::HideMail);
}

void MailControl::OnTriggerEnter(pt::Collider& other) {
  if (IsPlay || !other.GetGameObject().CompareTag("Player")) return;
  IsPlay = true;
  if (MailBoxAni) MailBoxAni->SetTrigger("Open");
  if (Mail) Mail->SetActive(true);
  Invoke("DelayShowMail", kShowDelay);
}

void MailControl::DelayShowMail() {
  if (Mail) Mail->SetActive(false);
  if (MailPanel) MailPanel->SetActive(true);
  // Without a text the panel is still up, just with no tip chosen.
  if (!TipsText) return;
  // A scene that gives no tips shows an empty text rather than reading past the list.
  const int n = static_cast<int>(Tips.size());
  // The draw is used directly as an index, which relies on Range leaving out its upper end: three
  // tips give 0, 1 or 2.
  TipsText->SetText(n > 0 ? Tips[GetEngine().GetRandom().Range(0, n)] : std::string());
}

void MailControl::HideMail() {
  if (MailPanel) MailPanel->SetActive(false);
  IsPlay = false;
  if (auto* sender = GetComponent<pt::QuestMessageSender>()) sender->Send(0);
}
