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
  static int32_t RendererSlot(const Renderer& r);
  size_t Size() const { return entries_.size(); }
  size_t ColumnCount() const { return columns_.size(); }

  // Calls fn(Renderer&) for every renderer on a layer in `mask` whose box meets `frustum`.
  template <class Fn>
  void Query(const Frustum& frustum, uint32_t mask, Fn&& fn);

  // One view of the visibility pass: a camera's frustum and culling mask.
  struct View {
    Frustum frustum;
    uint32_t mask;
  };
  static constexpr size_t kMaxCoherentViews = 16;
  // The visibility pass from one frame to the next: calls fn(Renderer&, bool seen) for every
  // renderer whose answer may have changed since the last call, seen meaning inside some
  // view. Those are the members of columns that cross a view's edge or whose place in some
  // view changed, and renderers added or moved since the last call; the members of a column
  // wholly in or wholly out of every view, as it was last time, are skipped. `all` (the views
  // are other cameras or masks than last time) visits every renderer; `still` (the same views
  // as last time, not moved) skips the columns across an edge as well, unless their place
  // changed.
  template <class Fn>
  void Revisit(const std::vector<View>& views, bool all, bool still, Fn&& fn);

 private:
  struct Entry {
    Renderer* renderer;
    Bounds3 bounds;
    uint32_t layerBit;
    int32_t column;
    int32_t indexInColumn;
    bool touched;  // added or moved since the last Revisit
  };
  struct Column {
    std::vector<int32_t> members;  // entry slots
    Bounds3 bounds;
    uint32_t layers = 0;
    bool dirty = false;  // bounds and layers to be worked out again
    bool loose = false;  // the list of wide renderers: never skipped as a whole
    // Revisit: per view two bits (1 wholly in, 2 across the edge, 0 out), as this pass and
    // the last one found them, and the pass that visited every member.
    uint32_t viewState = 0, lastViewState = ~0u;
    uint32_t visitedPass = 0;
  };

  void Touch(int32_t slot);
  static bool Seen(const Entry& e, const std::vector<View>& views, uint32_t state);

  int32_t ColumnFor(const Bounds3& bounds);
  void Join(int32_t slot, int32_t column);
  void Leave(int32_t slot);
  void Refresh(Column& c);

  std::vector<Entry> entries_;
  std::vector<Column> columns_;
  std::unordered_map<uint64_t, int32_t> columnIndex_;
  int32_t looseColumn_ = -1;
  std::vector<Renderer*> touched_;  // entries added or moved since the last Revisit
  uint32_t pass_ = 0;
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

template <class Fn>
void RendererGrid::Revisit(const std::vector<View>& views, bool all, bool still, Fn&& fn) {
  if (++pass_ == 0) ++pass_;
  all = all || views.size() > kMaxCoherentViews;
  for (Column& c : columns_) {
    if (c.members.empty()) {
      c.lastViewState = ~0u;
      continue;
    }
    if (c.dirty) Refresh(c);
    uint32_t state = 0;
    bool edge = c.loose;
    for (size_t k = 0; k < views.size() && k < kMaxCoherentViews; ++k) {
      const int side = !(c.layers & views[k].mask) ? -1
                       : c.loose                   ? 0
                                                   : views[k].frustum.Classify(c.bounds);
      edge = edge || side == 0;
      state |= (side > 0 ? 1u : side == 0 ? 2u : 0u) << (2 * k);
    }
    c.viewState = state;
    if (all || (edge && !still) || state != c.lastViewState) {
      c.visitedPass = pass_;
      for (int32_t slot : c.members)
        fn(*entries_[slot].renderer, Seen(entries_[slot], views, state));
    }
    c.lastViewState = state;
  }
  for (Renderer* r : touched_) {
    Entry& e = entries_[RendererSlot(*r)];
    e.touched = false;
    const Column& c = columns_[e.column];
    if (c.visitedPass != pass_) fn(*r, Seen(e, views, c.viewState));
  }
  touched_.clear();
}

}  // namespace pt
