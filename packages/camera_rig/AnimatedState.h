#pragma once
#include <string>

namespace pt {

class Component;

// The name of the state an animated target (an animator) is in, read from what it reports for
// the state dump: during a transition the state it is heading for ({"nextState": ...}), so the
// camera starts moving as the dog starts to change what it does; otherwise the state it plays
// ({"state": {"name": ...}}); "" when it reports none.
std::string AnimatedStateName(const Component& animated);

}  // namespace pt
