/*
 * Turns quest JSON into Quest records, checking each field as it is read. The helpers throw
 * BadEntry at the first problem; ParseQuestFile catches it per entry and puts a placeholder there,
 * so one bad entry does not cost the others. Only a wrong outer shape fails the file as a whole.
 */
#include "packages/quest/QuestFile.h"

#include <set>

#include <nlohmann/json.hpp>

namespace pt {

namespace {

using Json = nlohmann::json;

// Thrown inside this file only, to turn the first problem of an entry into its placeholder.
struct BadEntry {
  std::string why;
};

// An absent key and a null are treated alike: an error when required, otherwise empty text.
// Required text may still come back empty, so callers that need content check for it.
std::string TextField(const Json& o, const char* key, bool required) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) {
    if (required) throw BadEntry{std::string("missing \"") + key + "\""};
    return {};
  }
  if (!it->is_string()) throw BadEntry{std::string("\"") + key + "\" must be text"};
  return it->get<std::string>();
}

// The fallback covers an absent key only; null, 1.5 or "3" is an error.
int Int(const Json& o, const char* key, int fallback, int min) {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  if (!it->is_number_integer())
    throw BadEntry{std::string("\"") + key + "\" must be a whole number"};
  const long long v = it->get<long long>();
  // Checked as long long before narrowing; the upper limit fits in an int, so the cast below
  // cannot overflow.
  if (v < min || v > 1000000000) throw BadEntry{std::string("\"") + key + "\" is out of range"};
  return static_cast<int>(v);
}

QuestState State(const Json& o, const char* key, QuestState fallback) {
  const std::string name = TextField(o, key, false);
  // Empty text counts as not given, while an unknown name is an error.
  if (name.empty()) return fallback;
  QuestState s;
  if (!ParseState(name, s)) throw BadEntry{"unknown state \"" + name + "\""};
  return s;
}

const Json& List(const Json& o, const char* key) {
  // Static because the function returns a reference, which must outlive the call when the key is
  // absent.
  static const Json empty = Json::array();
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return empty;
  if (!it->is_array()) throw BadEntry{std::string("\"") + key + "\" must be a list"};
  return *it;
}

QuestCondition Condition(const Json& c) {
  if (!c.is_object()) throw BadEntry{"a condition must be an object"};
  QuestCondition out;
  // The presence of "questDone" decides the kind; a "message" beside it is ignored.
  if (c.contains("questDone")) {
    out.kind = QuestCondition::Kind::QuestDone;
    out.questId = TextField(c, "questDone", true);
    out.text = TextField(c, "text", false);
    out.count = 1;
    return out;
  }
  out.message = TextField(c, "message", true);
  out.parameter = TextField(c, "parameter", false);
  out.count = Int(c, "count", 1, 1);
  out.text = TextField(c, "text", false);
  if (out.message.empty()) throw BadEntry{"a condition's \"message\" is empty"};
  return out;
}

Value ActionValue(const Json& a) {
  Value v;
  auto it = a.find("value");
  // No "value" key leaves `v` empty, which is a valid action.
  if (it != a.end() && !ReadQuestValue(*it, v))
    throw BadEntry{"an action's \"value\" must be a number, text or true/false"};
  return v;
}

QuestAction Action(const Json& a) {
  if (!a.is_object()) throw BadEntry{"an action must be an object"};
  QuestAction out;
  if (a.contains("setState")) {
    out.kind = QuestAction::Kind::SetState;
    out.questId = TextField(a, "setState", true);
    // Demanded here because State would otherwise quietly supply its fallback.
    if (!a.contains("state")) throw BadEntry{"a \"setState\" action needs a \"state\""};
    out.state = State(a, "state", QuestState::WaitingToStart);
    return out;
  }
  out.kind = QuestAction::Kind::Post;
  out.message = TextField(a, "post", true);
  out.parameter = TextField(a, "parameter", false);
  out.value = ActionValue(a);
  if (out.message.empty()) throw BadEntry{"an action's \"post\" is empty"};
  return out;
}

void ReadEntry(const Json& e, Quest& q) {
  if (!e.is_object()) throw BadEntry{"an entry must be an object"};
  // The id is read first, so that a problem in any later field can still be reported with it.
  q.id = TextField(e, "id", true);
  if (q.id.empty()) throw BadEntry{"\"id\" is empty"};
  q.title = TextField(e, "title", false);
  if (q.title.empty()) q.title = q.id;
  q.description = TextField(e, "description", false);
  q.target = TextField(e, "target", false);
  q.startState = State(e, "startState", QuestState::WaitingToStart);
  q.maxAcceptances = Int(e, "maxAcceptances", 1, 0);
  for (const auto& c : List(e, "conditions")) q.conditions.push_back(Condition(c));
  for (const auto& c : List(e, "failOn")) q.failOn.push_back(Condition(c));
  for (const auto& a : List(e, "onSuccess")) q.onSuccess.push_back(Action(a));
  for (const auto& a : List(e, "onFailure")) q.onFailure.push_back(Action(a));
}

}  // namespace

std::vector<Quest> ParseQuestFile(const Json& file, std::string& error) {
  std::vector<Quest> quests;
  // The order matters: on a const object, operator[] may be used only for a key known to exist.
  if (!file.is_object() || !file.contains("quests") || !file["quests"].is_array()) {
    error = "expected an object with a \"quests\" list";
    return quests;
  }
  std::set<std::string> seen;
  const Json& list = file["quests"];
  for (size_t i = 0; i < list.size(); ++i) {
    Quest q;
    try {
      ReadEntry(list[i], q);
      // An id is recorded only once its entry has been read in full. If entry 0 has id "a" but is
      // malformed, a sound entry 1 with id "a" is accepted; a further "a" becomes a placeholder.
      if (!seen.insert(q.id).second) throw BadEntry{"repeats the id \"" + q.id + "\""};
    } catch (const BadEntry& bad) {
      // The id stays when it could be read, so the log and the state dump can name it.
      std::string id = q.id;
      // Starts over from an empty quest, dropping any conditions or actions read before the
      // problem.
      q = Quest{};
      q.id = id;
      q.placeholder = true;
      q.problem = bad.why;
    }
    // Set after the try block, so quests and placeholders alike carry their index in the file.
    q.position = static_cast<int>(i);
    quests.push_back(std::move(q));
  }
  return quests;
}

}  // namespace pt
