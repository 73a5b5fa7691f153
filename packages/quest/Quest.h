#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Value.h"

namespace pt {

// Where a quest stands. Global by quest id for the run of the scene that listed it.
enum class QuestState { WaitingToStart, Active, Successful, Failed, Abandoned, Disabled };

const char* StateName(QuestState state);

// A message value in data: an int, a number, text, true/false, or null / absent for none.
// False for any other JSON (a list, an object).
bool ReadQuestValue(const nlohmann::json& j, Value& out);
nlohmann::json WriteQuestValue(const Value& value);
// "Active" -> Active; false for any other text.
bool ParseState(const std::string& text, QuestState& out);

// One thing a quest waits for: `count` messages (message, parameter) while it is active, or
// another quest being done (Successful or Abandoned).
struct QuestCondition {
  enum class Kind { Message, QuestDone };
  Kind kind = Kind::Message;
  std::string message, parameter;
  int count = 1;
  std::string text;     // shown in the journal and the dialogue ("Bones")
  std::string questId;  // Kind::QuestDone
};

// What an outcome does: post a message, or set another quest's state (running no actions).
struct QuestAction {
  enum class Kind { Post, SetState };
  Kind kind = Kind::Post;
  std::string message, parameter;
  Value value;
  std::string questId;
  QuestState state = QuestState::WaitingToStart;
};

// A quest as its data file lists it, with its live state. A malformed entry stays in the list
// as a placeholder (so later positions keep their saved keys): never offered, never counted.
struct Quest {
  static constexpr const char* kRewardMessage = "Reward";
  static constexpr const char* kCoinParameter = "Coin";

  int position = 0;
  bool placeholder = false;
  std::string problem;  // why it is a placeholder

  std::string id, title, description, target;
  QuestState startState = QuestState::WaitingToStart;
  int maxAcceptances = 1;
  std::vector<QuestCondition> conditions;
  std::vector<QuestCondition> failOn;
  std::vector<QuestAction> onSuccess, onFailure;

  // Live state.
  QuestState state = QuestState::WaitingToStart;
  int acceptances = 0;
  std::vector<int> counts;      // one per condition (message conditions count, others 0)
  std::vector<int> failCounts;  // one per failOn entry

  // Coins the success pays through its Reward/Coin posts (a post without an int value pays 1).
  int CoinReward() const;
  // Successful, or Abandoned (finished on an earlier visit).
  bool IsDone() const { return state == QuestState::Successful || state == QuestState::Abandoned; }
};

}  // namespace pt
