#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

namespace pt {

// One message a sender can post: {"message": "Mail", "parameter": "Read", "value": 3}.
struct QuestMessageEntry {
  std::string message, parameter;
  Value value;  // int, number, text, true/false or none
};

template <>
struct FieldTraits<QuestMessageEntry> {
  static bool Read(const Json& j, QuestMessageEntry& out, LoadContext&, std::string& err);
  static Json Write(const QuestMessageEntry& e, DumpContext&);
};

// A world object's quest messages: the game posts entry i when something happens to it (a bone
// taken, a zone entered, the mail read). An index outside the list sends nothing.
class QuestMessageSender : public Component {
 public:
  std::vector<QuestMessageEntry> messages;

  static void Reflect(TypeBuilder<QuestMessageSender>& t);

  void Send(int i);
};

}  // namespace pt
