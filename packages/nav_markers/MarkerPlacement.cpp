/*
 * Projects a target in front of the camera to pixels and keeps that point if it lies inside the
 * area. Otherwise only the direction from the area's centre matters, and the marker goes where
 * that ray meets the border.
 */
#include "packages/nav_markers/MarkerPlacement.h"

#include <algorithm>
#include <cmath>

namespace pt {

MarkerPlacement PlaceMarker(const MarkerView& view, const Vec3& target, const Vec4& area) {
  MarkerPlacement out;
  const Vec2 centre(area.x + area.z * 0.5f, area.y + area.w * 0.5f);
  const Vec3 rel = target - view.position;
  const float depth = glm::dot(rel, view.forward);
  Vec2 offset;
  // Checked before dividing by clip.w, which a point level with the camera would make zero.
  if (depth > view.nearClip) {
    Vec4 clip = view.viewProjection * Vec4(target, 1);
    Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    Vec2 screen(view.pixelRect.x + (ndc.x * 0.5f + 0.5f) * view.pixelRect.z,
                view.pixelRect.y + (ndc.y * 0.5f + 0.5f) * view.pixelRect.w);
    offset = screen - centre;
    if (screen.x >= area.x && screen.x <= area.x + area.z && screen.y >= area.y &&
        screen.y <= area.y + area.w) {
      out.position = screen;
      out.onScreen = true;
      float len = glm::length(offset);
      out.direction = len > 1e-4f ? offset / len : Vec2(0, 1);
      return out;
    }
  } else {
    // Behind the camera (or level with it): its side as the camera's axes see it. Straight
    // behind reads as "turn round", shown at the bottom.
    offset = Vec2(glm::dot(rel, view.right), glm::dot(rel, view.up));
    // Almost no sideways offset: y is forced to -1 or lower, so even a target behind and above
    // points down.
    if (std::abs(offset.x) < 1e-3f) offset.y = -std::max(std::abs(offset.y), 1.0f);
  }
  float len = glm::length(offset);
  Vec2 dir = len > 1e-6f ? offset / len : Vec2(0, -1);
  const float halfW = std::max(area.z * 0.5f, 0.0f), halfH = std::max(area.w * 0.5f, 0.0f);
  // The nearer border wins: half sizes 400 by 300 and direction (0.6, 0.8) give min(667, 375) =
  // 375, on the top edge.
  float t = std::min(std::abs(dir.x) > 1e-6f ? halfW / std::abs(dir.x) : 1e30f,
                     std::abs(dir.y) > 1e-6f ? halfH / std::abs(dir.y) : 1e30f);
  out.position = centre + dir * t;
  out.direction = dir;
  out.atEdge = true;
  return out;
}

}  // namespace pt
