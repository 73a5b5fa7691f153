#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "packages/quest/Quest.h"

namespace pt {

// Reads a quest file (`{"quests": [...]}`, format in assets/README.md). Every entry becomes
// the quest at its position; an entry that does not fit the format, or repeats an earlier id,
// becomes a placeholder whose `problem` says why. `error` is set (and the list empty) when the
// file as a whole is not a quest file.
std::vector<Quest> ParseQuestFile(const nlohmann::json& file, std::string& error);

}  // namespace pt
