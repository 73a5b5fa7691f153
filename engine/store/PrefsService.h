#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PrefsStore.h"

namespace pt {

// The engine's preferences store and data folder, on the application's persistent data path.
// Created on first `engine.GetService<PrefsService>()`; it adds the "prefs" section of the
// state dump.
class PrefsService : public Service {
 public:
  explicit PrefsService(Engine& engine);

  PrefsStore& Store() { return store_; }
  DataFolder& Files() { return files_; }

  // {"Key": {"type": "int" | "float" | "string", "value": ...}, ...} in key order.
  nlohmann::json StateSection() const;

 private:
  PrefsStore store_;
  DataFolder files_;
};

}  // namespace pt
