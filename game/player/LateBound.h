#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Reaching components of kinds that other parts of the game define (the bite trigger, sleds,
// quest journals, the sky): found by registered type name and used through their registered
// methods and fields, so the dog works whether or not a scene brings them.
namespace late_bound {

// The first living component of that type on `object` or, when `children`, below it.
pt::Component* Find(const pt::GameObject& object, const std::string& typeName, bool children);
// A bool field read through the type's registration; `fallback` when there is no such field.
bool ReadBool(const pt::Component& component, const std::string& field, bool fallback = false);
// An int field (an enumeration reads as its number); `fallback` when there is no such field.
int ReadInt(const pt::Component& component, const std::string& field, int fallback = 0);
// A text field read through the type's registration; `fallback` when there is no such field.
std::string ReadString(const pt::Component& component, const std::string& field,
                       const std::string& fallback = "");
// Calls the method when the type registered it; false otherwise (without an error line).
bool TryCall(pt::Component& component, const std::string& method, const pt::Value& arg = {});

}  // namespace late_bound
