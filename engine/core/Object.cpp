/*
 * Numbers each object and marks its life token dead on destruction.
 */
#include "engine/core/Object.h"

namespace pt {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), instanceId_(nextInstanceId++) {}

Object::~Object() {
  // Handles that outlive the object still share this token.
  life_->alive = false;
}

}  // namespace pt
