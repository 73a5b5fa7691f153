/*
 * Holds the arithmetic behind UI layout as functions that depend only on their arguments and keep
 * no state. Rect placement works relative to the parent's pivot with y up, while grid offsets run
 * down from the rect's top-left corner. GridCellOffsets takes its line length from GridShapeFor,
 * so positions follow the same column and row count. The scroll functions handle one axis at a
 * time and expect all their edges in one common space.
 */
#include "engine/ui/UIMath.h"

#include <algorithm>
#include <cmath>

namespace pt::ui {

RectPlacement PlaceRect(const Vec2& parentSize, const Vec2& parentPivot, const Vec2& anchorMin,
                        const Vec2& anchorMax, const Vec2& pivot, const Vec2& anchoredPosition,
                        const Vec2& sizeDelta) {
  // The parent's lower corner seen from its own pivot: a parent 200 wide with pivot 0.5 starts at
  // -100.
  Vec2 parentMin = -parentPivot * parentSize;
  Vec2 cornerMin = parentMin + anchorMin * parentSize;
  Vec2 cornerMax = parentMin + anchorMax * parentSize;
  RectPlacement out;
  // With equal anchors the size is sizeDelta itself. With anchors 0 and 1 it is added to the
  // parent's size: 200 and -20 give 180.
  out.size = (cornerMax - cornerMin) + sizeDelta;
  // The anchored position is measured from the anchor point that the pivot interpolates
  // between the two anchor corners.
  out.localPosition = cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition;
  return out;
}

// Inverse of the position half of PlaceRect: it subtracts the same anchor point, so the result can
// be passed back as anchoredPosition. The size delta isn't needed because it doesn't affect that
// point.
Vec2 AnchoredFromLocal(const Vec2& parentSize, const Vec2& parentPivot, const Vec2& anchorMin,
                       const Vec2& anchorMax, const Vec2& pivot, const Vec2& localPosition) {
  Vec2 parentMin = -parentPivot * parentSize;
  Vec2 cornerMin = parentMin + anchorMin * parentSize;
  Vec2 cornerMax = parentMin + anchorMax * parentSize;
  return localPosition - (cornerMin + (cornerMax - cornerMin) * pivot);
}

float CanvasScale(const ScalerSettings& s, const Vec2& screen, float dpi) {
  switch (s.mode) {
    case ScaleMode::ConstantPixelSize:
      return s.scaleFactor > 0 ? s.scaleFactor : 1.0f;
    case ScaleMode::ScaleWithScreenSize: {
      Vec2 ref = s.referenceResolution;
      // Guards the divisions and logarithms below, which need positive sizes.
      if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
      switch (s.matchMode) {
        case ScreenMatchMode::Expand:
          // With reference 1280x720 on a 1280x960 screen the ratios are 1 and 1.33: Expand takes
          // 1, so the whole reference area fits, and Shrink takes 1.33.
          return std::min(screen.x / ref.x, screen.y / ref.y);
        case ScreenMatchMode::Shrink:
          return std::max(screen.x / ref.x, screen.y / ref.y);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
          // Blending in log space keeps a half-way match fair to both axes (doubling one axis
          // and halving the other cancel out).
          float m = std::clamp(s.matchWidthOrHeight, 0.0f, 1.0f);
          // For a 2560x360 screen against 1280x720 the logs are 1 and -1; a match of 0.5 gives 0,
          // hence scale 1, where a plain average of the ratios would give 1.25.
          float logW = std::log2(screen.x / ref.x);
          float logH = std::log2(screen.y / ref.y);
          return std::pow(2.0f, logW + (logH - logW) * m);
        }
      }
    }
    case ScaleMode::ConstantPhysicalSize: {
      float screenDpi = dpi > 0 ? dpi : s.fallbackScreenDPI;
      if (screenDpi <= 0) screenDpi = 96;
      float unitsPerInch = 72;
      switch (s.physicalUnit) {
        case PhysicalUnit::Centimeters:
          unitsPerInch = 2.54f;
          break;
        case PhysicalUnit::Millimeters:
          unitsPerInch = 25.4f;
          break;
        case PhysicalUnit::Inches:
          unitsPerInch = 1;
          break;
        case PhysicalUnit::Points:
          unitsPerInch = 72;
          break;
        case PhysicalUnit::Picas:
          unitsPerInch = 6;
          break;
      }
      // Pixels per unit: at 160 dpi a point is 160 / 72, about 2.2 pixels.
      return screenDpi / unitsPerInch;
    }
  }
  return 1.0f;
}

GridShape GridShapeFor(const GridSettings& g, const Vec2& rectSize, int count) {
  GridShape shape;
  int n = std::max(count, 0);
  // At least 1, because it is used as a divisor.
  int k = std::max(g.constraintCount, 1);
  auto fits = [](float avail, float cell, float space) {
    float step = cell + space;
    if (step <= 0) return 1;
    // n cells have only n - 1 gaps, so one extra gap is added to the space before dividing: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps float
    // error from losing a cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((avail + space + 0.001f) / step)));
  };
  int columns, rows;
  if (g.constraint == GridConstraint::FixedColumnCount) {
    columns = k;
    // Division rounded up: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows.
    rows = std::max(1, (n + k - 1) / k);
  } else if (g.constraint == GridConstraint::FixedRowCount) {
    rows = k;
    columns = std::max(1, (n + k - 1) / k);
  } else {
    columns = fits(rectSize.x - g.padding.left - g.padding.right, g.cellSize.x, g.spacing.x);
    rows = fits(rectSize.y - g.padding.top - g.padding.bottom, g.cellSize.y, g.spacing.y);
    // A flexible grid fills the start axis first; the other count follows from the cells.
    if (g.startAxis == GridAxis::Horizontal)
      rows = std::max(1, (n + columns - 1) / columns);
    else
      columns = std::max(1, (n + rows - 1) / rows);
  }
  shape.columns = columns;
  shape.rows = rows;
  return shape;
}

// Returns the upper-left corner of each cell in child order, with y growing downward.
std::vector<Vec2> GridCellOffsets(const GridSettings& g, const Vec2& rectSize, int count) {
  std::vector<Vec2> out;
  if (count <= 0) return out;
  GridShape shape = GridShapeFor(g, rectSize, count);
  int perLine = g.startAxis == GridAxis::Horizontal ? shape.columns : shape.rows;
  int usedColumns, usedRows;
  if (g.startAxis == GridAxis::Horizontal) {
    // Alignment uses only the lines that hold cells, so 2 cells in a grid with room for 5 columns
    // are centred as a block of 2.
    usedColumns = std::min(shape.columns, count);
    usedRows = std::min(shape.rows, (count + perLine - 1) / perLine);
  } else {
    usedRows = std::min(shape.rows, count);
    usedColumns = std::min(shape.columns, (count + perLine - 1) / perLine);
  }
  Vec2 required(usedColumns * g.cellSize.x + (usedColumns - 1) * g.spacing.x,
                usedRows * g.cellSize.y + (usedRows - 1) * g.spacing.y);
  Vec2 avail(rectSize.x - g.padding.left - g.padding.right,
             rectSize.y - g.padding.top - g.padding.bottom);
  // Alignment in the y-down layout frame: 0 upper/left, 1 lower/right.
  int a = std::clamp(g.childAlignment, 0, 8);
  // For example, 5 splits into column 2 and row 1, giving (1, 0.5): right edge, middle height.
  Vec2 align((a % 3) * 0.5f, (a / 3) * 0.5f);
  // If the cells need more than the available space the difference is negative, and a centred
  // block overhangs both sides equally.
  Vec2 start(g.padding.left + (avail.x - required.x) * align.x,
             g.padding.top + (avail.y - required.y) * align.y);
  bool flipX = g.startCorner == GridCorner::UpperRight || g.startCorner == GridCorner::LowerRight;
  bool flipY = g.startCorner == GridCorner::LowerLeft || g.startCorner == GridCorner::LowerRight;
  out.reserve(count);
  for (int i = 0; i < count; ++i) {
    int col, row;
    if (g.startAxis == GridAxis::Horizontal) {
      col = i % perLine;
      row = i / perLine;
    } else {
      row = i % perLine;
      col = i / perLine;
    }
    // Mirrors within the used block: of 3 columns, 0 becomes 2. A partly filled last line then
    // starts from the chosen corner too.
    if (flipX) col = usedColumns - 1 - col;
    if (flipY) row = usedRows - 1 - row;
    out.emplace_back(start.x + col * (g.cellSize.x + g.spacing.x),
                     start.y + row * (g.cellSize.y + g.spacing.y));
  }
  return out;
}

Vec2 GridPreferredSize(const GridSettings& g, const Vec2& rectSize, int count) {
  int n = std::max(count, 0);
  int k = std::max(g.constraintCount, 1);
  int columns, rows;
  if (g.constraint == GridConstraint::FixedColumnCount) {
    columns = k;
    // Unlike GridShapeFor, this may be 0, so a fixed grid without children asks for no height
    // beyond its padding.
    rows = (n + k - 1) / k;
  } else if (g.constraint == GridConstraint::FixedRowCount) {
    rows = k;
    columns = (n + k - 1) / k;
  } else {
    GridShape shape = GridShapeFor(g, rectSize, n);
    columns = shape.columns;
    rows = shape.rows;
  }
  Vec2 size(g.padding.left + g.padding.right, g.padding.top + g.padding.bottom);
  // Each column counts one gap, and the last one is taken off again: 3 * 110 - 10 = 320.
  if (columns > 0) size.x += columns * (g.cellSize.x + g.spacing.x) - g.spacing.x;
  if (rows > 0) size.y += rows * (g.cellSize.y + g.spacing.y) - g.spacing.y;
  return size;
}

float NormalizedScroll(float viewMin, float viewSize, float contentMin, float contentSize) {
  // Content that fits has no scroll range, so the answer is just one end or the other; this also
  // keeps the divisor below positive.
  if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
  // View 100 from 0 and content 300 from -50 give 50 / 200 = 0.25.
  return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollOffsetFor(float value, float viewMin, float viewSize, float contentMin,
                      float contentSize) {
  float hidden = contentSize - viewSize;
  // Undoes NormalizedScroll: 0.25 of 200 hidden units puts the content's lower edge at -50. The
  // result is the distance to move from where it is now.
  float wantedMin = viewMin - value * hidden;
  return wantedMin - contentMin;
}

// The result is signed: positive for a gap at the view's lower edge, negative for one at its upper
// edge, 0 when covered. Subtracting it from the content position closes the gap.
float ScrollOverflow(float viewMin, float viewSize, float contentMin, float contentSize,
                     float contentPivot) {
  if (contentSize < viewSize) {
    // Treated as a view-sized box grown away from its pivot side.
    float grownMin = contentMin - (viewSize - contentSize) * contentPivot;
    // With view 100, content 60 and pivot 1, the box starts 40 below the content, so the overflow
    // is 0 when the upper edges meet.
    return grownMin - viewMin;
  }
  float contentMax = contentMin + contentSize, viewMax = viewMin + viewSize;
  if (contentMin > viewMin) return contentMin - viewMin;
  if (contentMax < viewMax) return contentMax - viewMax;
  return 0;
}

float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  // Resistance grows with the pull: 100 past the edge of a 100 view gives (1 - 1 / 1.55) * 100,
  // about 35, and the result approaches viewSize as its limit.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

Vec2 AnchorFraction(int textAnchor) {
  int a = std::clamp(textAnchor, 0, 8);
  // Row 0 is the top, so y is flipped: 1 gives (0.5, 1) and 7 gives (0.5, 0).
  return Vec2((a % 3) * 0.5f, 1.0f - (a / 3) * 0.5f);
}

}  // namespace pt::ui
