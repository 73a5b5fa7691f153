/*
 * Places a contact shadow's patch and signs the component up with the render system. Place casts a
 * ray down, skips the object's own body and turns the height of the first other hit into radius
 * and darkness. The result isn't stored, so each call casts again; alpha 0 means nothing to draw.
 */
#include "engine/render/ContactShadow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"

namespace pt {

void ContactShadow::Reflect(TypeBuilder<ContactShadow>& t) {
  t.Field("radius", &ContactShadow::radius)
      .Field("strength", &ContactShadow::strength)
      .Field("maxHeight", &ContactShadow::maxHeight)
      .Field("offset", &ContactShadow::offset);
}

void ContactShadow::Awake() {
  GetEngine().GetService<RenderSystem>().AddContactShadow(this);
}

ContactShadow::Patch ContactShadow::Place() const {
  Patch patch;
  if (radius <= 0 || strength <= 0 || maxHeight <= 0) return patch;
  Transform& self = GetTransform();
  // From a little above the feet, so ground the object stands on is found too.
  const float lift = 0.3f;
  Vec3 from = self.Position() + offset + Vec3(0, lift, 0);
  // Returning on the first accepted hit counts on hits arriving nearest first.
  for (const RaycastHit& hit :
       Physics::RaycastAll(from, Vec3(0, -1, 0), maxHeight + lift, kDefaultRaycastLayers,
                           QueryTriggerInteraction::Ignore)) {
    if (!hit.collider) continue;
    Transform& t = hit.collider->GetTransform();
    if (&t == &self || t.IsChildOf(&self)) continue;  // the object's own body
    // Ground within the lift gives a negative height, which counts as standing.
    float height = std::max(0.0f, hit.distance - lift);
    float rise = std::clamp(height / maxHeight, 0.0f, 1.0f);
    patch.centre = hit.point;
    patch.normal = glm::dot(hit.normal, hit.normal) > 0.5f ? hit.normal : Vec3(0, 1, 0);
    patch.radius = radius * (1.0f + 0.4f * rise);
    // Squared fade: strength 0.45 at half of maxHeight gives 0.45 * 0.25 = 0.11.
    patch.alpha = std::clamp(strength, 0.0f, 1.0f) * (1.0f - rise) * (1.0f - rise);
    return patch;
  }
  return patch;
}

PT_REGISTER_COMPONENT(ContactShadow);

}  // namespace pt
