/*
 * Converts quest states and message values to and from their data form, and works out a quest's
 * coin reward. One name table serves both directions of the state conversion, so a name that is
 * written can be read back. ReadQuestValue and WriteQuestValue are the matching pair for values,
 * with JSON null standing for no value.
 */
#include "packages/quest/Quest.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonCheck.h"

namespace pt {

namespace {
// A state left out of this table would be written as "Unknown" and could not be parsed.
constexpr std::array<std::pair<QuestState, const char*>, 6> kNames = {{
    {QuestState::WaitingToStart, "WaitingToStart"},
    {QuestState::Active, "Active"},
    {QuestState::Successful, "Successful"},
    {QuestState::Failed, "Failed"},
    {QuestState::Abandoned, "Abandoned"},
    {QuestState::Disabled, "Disabled"},
}};
}  // namespace

const char* StateName(QuestState state) {
  for (const auto& [s, name] : kNames)
    if (s == state) return name;
  return "Unknown";
}

// The match is exact, case included, and `out` is left untouched on failure.
bool ParseState(const std::string& text, QuestState& out) {
  for (const auto& [s, name] : kNames)
    if (text == name) {
      out = s;
      return true;
    }
  return false;
}

bool ReadQuestValue(const nlohmann::json& j, Value& out) {
  // Cleared first, so null and every failure leave an empty value.
  out = Value();
  if (j.is_null()) return true;
  // A number is kept only when its type holds it: no wrapped int, no infinite float.
  if (FitsInt(j))
    out = Value(j.get<int>());
  else if (j.is_number_integer())
    return false;
  else if (FitsFloat(j))
    out = Value(j.get<float>());
  else if (j.is_number())
    return false;
  else if (j.is_string())
    out = Value(j.get<std::string>());
  else if (j.is_boolean())
    out = Value(j.get<bool>());
  else
    return false;
  return true;
}

nlohmann::json WriteQuestValue(const Value& value) {
  // The value types listed below are written as themselves; any other alternative becomes null,
  // which reads back as empty.
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, int> || std::is_same_v<V, float> ||
                      std::is_same_v<V, bool> || std::is_same_v<V, std::string>)
          return v;
        else
          return nullptr;
      },
      value.data);
}

int Quest::CoinReward() const {
  int coins = 0;
  // Posts add up: one with value 5 and one without a value make 6. A value that is not an int,
  // such as 2.5, also counts as 1.
  for (const auto& a : onSuccess)
    if (a.kind == QuestAction::Kind::Post && a.message == kRewardMessage &&
        a.parameter == kCoinParameter)
      coins += std::holds_alternative<int>(a.value.data) ? std::get<int>(a.value.data) : 1;
  return coins;
}

}  // namespace pt
