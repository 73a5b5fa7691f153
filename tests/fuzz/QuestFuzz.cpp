// Quest data: any bytes as a quest file.
#include <nlohmann/json.hpp>

#include "packages/quest/QuestFile.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = nlohmann::json::parse(pt::fuzz::Text(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  std::string error;
  pt::ParseQuestFile(json, error);
  return 0;
}
