/*
 * Turns an index into a quest post: Send picks an entry of the list and hands its message,
 * parameter and value to the engine's QuestMessages. The entries are loaded and saved as JSON by
 * the Read and Write pair, which refuses an entry of the wrong shape with an error text.
 */
#include "packages/quest/QuestMessageSender.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "packages/quest/Quest.h"
#include "packages/quest/QuestMessages.h"

namespace pt {

PT_REGISTER_COMPONENT(QuestMessageSender);

bool FieldTraits<QuestMessageEntry>::Read(const Json& j, QuestMessageEntry& out, LoadContext&,
                                          std::string& err) {
  if (!j.is_object() || !j.contains("message") || !j["message"].is_string()) {
    err = "expected {\"message\": text, \"parameter\": text, \"value\": ...}";
    return false;
  }
  out.message = j["message"].get<std::string>();
  // A parameter that is missing or not text becomes empty and the entry still loads, unlike a bad
  // message or value.
  out.parameter = j.contains("parameter") && j["parameter"].is_string()
                      ? j["parameter"].get<std::string>()
                      : std::string();
  if (auto it = j.find("value"); it != j.end()) {
    if (!ReadQuestValue(*it, out.value)) {
      err = "\"value\" must be a number, text or true/false";
      return false;
    }
  } else {
    out.value = Value();
  }
  return true;
}

Json FieldTraits<QuestMessageEntry>::Write(const QuestMessageEntry& e, DumpContext&) {
  Json out = {{"message", e.message}, {"parameter", e.parameter}};
  // A none value is left out, and Read turns the missing key back into none.
  if (!e.value.IsNone()) out["value"] = WriteQuestValue(e.value);
  return out;
}

void QuestMessageSender::Reflect(TypeBuilder<QuestMessageSender>& t) {
  t.Field("messages", &QuestMessageSender::messages).Method("Send", &QuestMessageSender::Send);
}

void QuestMessageSender::Send(int i) {
  // The size is cast to int so that a negative index compares as negative and is refused.
  if (i < 0 || i >= static_cast<int>(messages.size())) {
    Log::Warning("QuestMessageSender (" + GetGameObject().Path() + "): no message " +
                 std::to_string(i) + " (it has " + std::to_string(messages.size()) + ")");
    return;
  }
  const QuestMessageEntry& e = messages[i];
  QuestMessages::Of(GetEngine()).Post(this, e.message, e.parameter, e.value);
}

}  // namespace pt
