#pragma once
#include <string>

namespace pt {

class Component;

// The name of the state an animated target (an animator) is playing, read from the state it
// reports for the state dump ({"state": {"name": ...}}); "" when it reports none.
std::string AnimatedStateName(const Component& animated);

}  // namespace pt
