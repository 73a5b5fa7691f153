#pragma once
#include <vector>

#include "engine/core/Math.h"

// Layout arithmetic of the UI, free of scene objects so it can be checked on its own. UI space
// is y-up: x grows to the right, y grows upwards, as screen points do (origin bottom-left).
namespace pt::ui {

// An axis-aligned rectangle by its minimum corner and size.
struct Box {
  Vec2 min{0};
  Vec2 size{0};
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  bool Contains(const Vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const Box&) const = default;
};

// Where a child rectangle lands in its parent. `parentSize` and `parentPivot` describe the
// parent's rect (in the parent's local space the rect spans -pivot*size .. (1-pivot)*size).
struct RectPlacement {
  Vec2 size{0};           // the child's rect size
  Vec2 localPosition{0};  // the child's pivot, relative to the parent's pivot
};
RectPlacement PlaceRect(const Vec2& parentSize, const Vec2& parentPivot, const Vec2& anchorMin,
                        const Vec2& anchorMax, const Vec2& pivot, const Vec2& anchoredPosition,
                        const Vec2& sizeDelta);
// The anchored position that puts the child's pivot at `localPosition` (inverse of PlaceRect).
Vec2 AnchoredFromLocal(const Vec2& parentSize, const Vec2& parentPivot, const Vec2& anchorMin,
                       const Vec2& anchorMax, const Vec2& pivot, const Vec2& localPosition);
// A rect in its own local space: from -pivot*size to (1-pivot)*size.
inline Box LocalRect(const Vec2& size, const Vec2& pivot) {
  return {-pivot * size, size};
}

// --- Canvas scaling --------------------------------------------------------------------------
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
enum class PhysicalUnit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

struct ScalerSettings {
  ScaleMode mode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0: follow the width, 1: follow the height
  PhysicalUnit physicalUnit = PhysicalUnit::Points;
  float fallbackScreenDPI = 96;
};
// Pixels per UI unit for a screen of `screen` pixels at `dpi` (0 or less: unknown).
float CanvasScale(const ScalerSettings& s, const Vec2& screen, float dpi);

// --- Grid layout -----------------------------------------------------------------------------
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

struct GridSettings {
  Padding padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  int childAlignment = 0;  // a TextAnchor value: where the block of cells sits in the rect
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
};
// Columns and rows used for `count` cells in a rect of `rectSize`.
struct GridShape {
  int columns = 1, rows = 1;
};
GridShape GridShapeFor(const GridSettings& g, const Vec2& rectSize, int count);
// Top-left corner of each cell, measured from the rect's top-left corner (x right, y down).
std::vector<Vec2> GridCellOffsets(const GridSettings& g, const Vec2& rectSize, int count);
// The size the grid asks for (what a content-size fitter gives it).
Vec2 GridPreferredSize(const GridSettings& g, const Vec2& rectSize, int count);

// --- Scrolling -------------------------------------------------------------------------------
// Normalised scroll position along one axis: 0 shows the content's start (left or bottom), 1 its
// end. Content no larger than the view reads 0 or 1 by which side sticks out.
float NormalizedScroll(float viewMin, float viewSize, float contentMin, float contentSize);
// How far the content must move along the axis for the normalised position `value`.
float ScrollOffsetFor(float value, float viewMin, float viewSize, float contentMin,
                      float contentSize);
// How far the content sits past the view's edges along one axis (0 when it covers the view
// exactly or more). Content smaller than the view is held at its pivot's side (`contentPivot`
// 1 keeps it at the top or right).
float ScrollOverflow(float viewMin, float viewSize, float contentMin, float contentSize,
                     float contentPivot);
// Elastic drag resistance: how far content pulled `overStretching` past the edge shows.
float RubberDelta(float overStretching, float viewSize);

// --- Text anchoring ----------------------------------------------------------------------------
// Fractions (0 left/bottom, 1 right/top) of a nine-way anchor value (0 upper-left .. 8
// lower-right).
Vec2 AnchorFraction(int textAnchor);

}  // namespace pt::ui
