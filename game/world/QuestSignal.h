#pragma once

namespace pt {
class GameObject;
}

// The world items' quest messages: entry `index` of the quest message sender on the item's
// object. An item without a sender, or a sender without that entry, sends nothing and says
// nothing (senders are optional on every item, and short lists are content, not faults).
namespace QuestSignal {

void Send(const pt::GameObject& item, int index);

}  // namespace QuestSignal
