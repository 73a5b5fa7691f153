/*
 * Enabled markers enter themselves in the engine's NavigationMarkers service and leave it when
 * disabled. The list holds handles in the order markers were enabled.
 */
#include "packages/nav_markers/NavigationMarker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace pt {

PT_REGISTER_COMPONENT(NavigationMarker);

void NavigationMarker::Reflect(TypeBuilder<NavigationMarker>& t) {
  using M = NavigationMarker;
  t.Field("icon", &M::icon)
      .Field("color", &M::color)
      .Field("letter", &M::letter)
      .Field("label", &M::label)
      .Field("minDistance", &M::minDistance)
      .Field("offset", &M::offset)
      .Field("onScreen", &M::onScreen)
      .Field("atEdge", &M::atEdge)
      .Field("screenPosition", &M::screenPosition)
      .Field("distance", &M::distance)
      .Method("Show", &M::Show)
      .Method("Hide", &M::Hide);
}

void NavigationMarker::OnEnable() {
  GetEngine().GetService<NavigationMarkers>().Add(*this);
}

void NavigationMarker::OnDisable() {
  // Clears the flags here so a disabled marker does not keep its last placement.
  onScreen = atEdge = false;
  if (auto* markers = GetEngine().FindService<NavigationMarkers>()) markers->Remove(*this);
}

Vec3 NavigationMarker::TargetPoint() const {
  // The offset is added unrotated and unscaled, so turning the object does not swing the point.
  return GetTransform().Position() + offset;
}

void NavigationMarkers::Add(NavigationMarker& marker) {
  // Adding a marker twice keeps its first place in the list.
  for (auto& h : live_)
    if (h.Raw() == &marker) return;
  live_.emplace_back(&marker);
}

void NavigationMarkers::Remove(NavigationMarker& marker) {
  // Also drops empty handles; Add does not, so one can stay in Live() until the next removal.
  std::erase_if(live_, [&](const Handle<NavigationMarker>& h) { return h.Raw() == &marker || !h; });
}

}  // namespace pt
