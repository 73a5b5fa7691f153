#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace pt {

// Appends to a registry of handles that is pruned only when someone reads it. Before the list
// would grow its storage, the dead handles go, so a registry nobody reads (for example the
// renderers while the visibility grid does the culling) stays the size of its live entries and
// releases the life tokens of what was destroyed. Amortised constant time: storage doubles
// whenever pruning freed less than half of it.
template <class T>
void AppendPruned(std::vector<Handle<T>>& list, T* item) {
  if (list.size() == list.capacity()) {
    std::erase_if(list, [](const Handle<T>& h) { return !h; });
    if (list.size() * 2 > list.capacity()) list.reserve(std::max<size_t>(16, list.capacity() * 2));
  }
  list.emplace_back(item);
}

}  // namespace pt
