/*
 * Sorts renderers by the x and z of their centre into square columns, each with a box and layer
 * bits covering its members, so whole columns can be judged at once. Entries, columns and
 * renderers point at each other by index, and Insert, Update and Remove keep these in step through
 * Join and Leave. Changed renderers are also noted in a touched list.
 */
#include "engine/render/RendererGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace pt {
namespace {

// Column coordinates, clamped so far-away or broken positions still land in a column.
int32_t ColumnCoord(float v) {
  // Clamped before the cast, since converting a float beyond the integer's range is undefined.
  float c = std::floor(v / RendererGrid::kColumnSize);
  return static_cast<int32_t>(std::clamp(c, -1.0e6f, 1.0e6f));
}

}  // namespace

// Renderers wider than a column, or with bounds that are not finite, share one loose column made
// on first need.
int32_t RendererGrid::ColumnFor(const Bounds3& b) {
  Vec3 c = b.Center(), e = b.Extents();
  bool finite =
      std::isfinite(c.x) && std::isfinite(c.z) && std::isfinite(e.x) && std::isfinite(e.z);
  if (!finite || std::max(e.x, e.z) > kColumnSize) {
    if (looseColumn_ < 0) {
      looseColumn_ = static_cast<int32_t>(columns_.size());
      columns_.emplace_back().loose = true;
    }
    return looseColumn_;
  }
  // Packs x in the upper half and z in the lower. Going through uint32_t stops a negative z from
  // spilling ones into x: (-1, 2) becomes 0xFFFFFFFF00000002.
  uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(ColumnCoord(c.x))) << 32) |
                 static_cast<uint32_t>(ColumnCoord(c.z));
  auto [it, added] = columnIndex_.try_emplace(key, static_cast<int32_t>(columns_.size()));
  if (added) columns_.emplace_back();
  return it->second;
}

void RendererGrid::Join(int32_t slot, int32_t column) {
  Entry& e = entries_[slot];
  Column& c = columns_[column];
  e.column = column;
  e.indexInColumn = static_cast<int32_t>(c.members.size());
  c.members.push_back(slot);
  // The first member replaces the box, because an emptied column still holds its old one.
  if (c.members.size() == 1) {
    c.bounds = e.bounds;
    c.layers = e.layerBit;
  } else {
    c.bounds.min = glm::min(c.bounds.min, e.bounds.min);
    c.bounds.max = glm::max(c.bounds.max, e.bounds.max);
    c.layers |= e.layerBit;
  }
}

// The column's last member fills the gap, so its stored index must change too.
void RendererGrid::Leave(int32_t slot) {
  Entry& e = entries_[slot];
  Column& c = columns_[e.column];
  int32_t last = c.members.back();
  c.members[e.indexInColumn] = last;
  entries_[last].indexInColumn = e.indexInColumn;
  c.members.pop_back();
  c.dirty = true;  // the box may shrink
}

void RendererGrid::Refresh(Column& c) {
  c.dirty = false;
  c.layers = 0;
  // An empty column keeps a stale box, but with no layer bits it matches no mask.
  if (c.members.empty()) return;
  c.bounds = entries_[c.members.front()].bounds;
  for (int32_t slot : c.members) {
    const Entry& e = entries_[slot];
    c.bounds.min = glm::min(c.bounds.min, e.bounds.min);
    c.bounds.max = glm::max(c.bounds.max, e.bounds.max);
    c.layers |= e.layerBit;
  }
}

void RendererGrid::Insert(Renderer& r, const Bounds3& bounds, uint32_t layerBit) {
  if (r.gridSlot_ >= 0) {
    Update(r, bounds, layerBit);
    return;
  }
  r.gridSlot_ = static_cast<int32_t>(entries_.size());
  entries_.push_back({&r, bounds, layerBit, -1, -1, false});
  Join(r.gridSlot_, ColumnFor(bounds));
  Touch(r.gridSlot_);
}

// Lists a renderer at most once. Pointers are kept rather than slots, because Remove can move an
// entry to another slot.
void RendererGrid::Touch(int32_t slot) {
  Entry& e = entries_[slot];
  if (e.touched) return;
  e.touched = true;
  touched_.push_back(e.renderer);
}

// `state` holds two bits per view: 1 counts as seen without a test, 2 needs the entry's own bounds
// tested, and other values are not seen. Binary 1001 means 1 for view 0 and 2 for view 1.
bool RendererGrid::Seen(const Entry& e, const std::vector<View>& views, uint32_t state) {
  for (size_t k = 0; k < views.size() && k < kMaxCoherentViews; ++k) {
    if (!(e.layerBit & views[k].mask)) continue;
    const uint32_t side = (state >> (2 * k)) & 3u;
    if (side == 1 || (side == 2 && views[k].frustum.Intersects(e.bounds))) return true;
  }
  return false;
}

int32_t RendererGrid::RendererSlot(const Renderer& r) {
  return r.gridSlot_;
}

void RendererGrid::Remove(Renderer& r) {
  int32_t slot = r.gridSlot_;
  if (slot < 0) return;
  if (entries_[slot].touched) std::erase(touched_, &r);
  // Has to come before the last entry is copied, since Leave may change that entry's index in the
  // column.
  Leave(slot);
  // The last entry takes the free slot.
  int32_t last = static_cast<int32_t>(entries_.size()) - 1;
  if (slot != last) {
    entries_[slot] = entries_[last];
    Entry& moved = entries_[slot];
    moved.renderer->gridSlot_ = slot;
    columns_[moved.column].members[moved.indexInColumn] = slot;
  }
  entries_.pop_back();
  r.gridSlot_ = -1;
}

// Ignores renderers that are not live. The old column is left before the new one is joined, as
// Join overwrites the entry's column and index.
void RendererGrid::Update(Renderer& r, const Bounds3& bounds, uint32_t layerBit) {
  int32_t slot = r.gridSlot_;
  if (slot < 0) return;
  int32_t column = ColumnFor(bounds);
  Touch(slot);
  Entry& e = entries_[slot];
  if (column != e.column) {
    Leave(slot);
    e.bounds = bounds;
    e.layerBit = layerBit;
    Join(slot, column);
    return;
  }
  e.bounds = bounds;
  e.layerBit = layerBit;
  // Grown at once; it shrinks back when a member leaves.
  Column& c = columns_[column];
  c.bounds.min = glm::min(c.bounds.min, bounds.min);
  c.bounds.max = glm::max(c.bounds.max, bounds.max);
  c.layers |= layerBit;
}

bool RendererGrid::Contains(const Renderer& r) const {
  return r.gridSlot_ >= 0;
}

}  // namespace pt
