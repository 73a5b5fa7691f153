#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Bounds3.h"

namespace pt {

class Renderer;

// The live renderers (active and enabled) in a grid of square columns over the ground, so a
// camera's view visits the columns it meets instead of every renderer. Each column keeps the
// box around its members, so a column wholly in view takes its members without testing them
// and one wholly out skips them all. Renderers too wide for a column (the ground, a long
// fence) sit in a list of their own, tested one by one. Entries change only when a renderer
// is added, removed, moves or changes layer.
class RendererGrid {
 public:
  static constexpr float kColumnSize = 24;

  void Insert(Renderer& r, const Bounds3& bounds, uint32_t layerBit);
  void Remove(Renderer& r);
  void Update(Renderer& r, const Bounds3& bounds, uint32_t layerBit);
  bool Contains(const Renderer& r) const;
  size_t Size() const { return entries_.size(); }
  size_t ColumnCount() const { return columns_.size(); }

  // Calls fn(Renderer&) for every renderer on a layer in `mask` whose box meets `frustum`.
  template <class Fn>
  void Query(const Frustum& frustum, uint32_t mask, Fn&& fn);

 private:
  struct Entry {
    Renderer* renderer;
    Bounds3 bounds;
    uint32_t layerBit;
    int32_t column;
    int32_t indexInColumn;
  };
  struct Column {
    std::vector<int32_t> members;  // entry slots
    Bounds3 bounds;
    uint32_t layers = 0;
    bool dirty = false;  // bounds and layers to be worked out again
    bool loose = false;  // the list of wide renderers: never skipped as a whole
  };

  int32_t ColumnFor(const Bounds3& bounds);
  void Join(int32_t slot, int32_t column);
  void Leave(int32_t slot);
  void Refresh(Column& c);

  std::vector<Entry> entries_;
  std::vector<Column> columns_;
  std::unordered_map<uint64_t, int32_t> columnIndex_;
  int32_t looseColumn_ = -1;
};

// Defined here so the per-renderer call inlines.
template <class Fn>
void RendererGrid::Query(const Frustum& frustum, uint32_t mask, Fn&& fn) {
  for (Column& c : columns_) {
    if (c.members.empty()) continue;
    if (c.dirty) Refresh(c);
    if (!(c.layers & mask)) continue;
    int side = c.loose ? 0 : frustum.Classify(c.bounds);
    if (side < 0) continue;
    for (int32_t slot : c.members) {
      const Entry& e = entries_[slot];
      if ((e.layerBit & mask) && (side > 0 || frustum.Intersects(e.bounds))) fn(*e.renderer);
    }
  }
}

}  // namespace pt
