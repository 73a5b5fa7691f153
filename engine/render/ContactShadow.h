#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

struct Bounds3;

// A soft dark patch on the ground right under a character or a prop that moves, so it looks
// planted even where the sun's shadow falls off to the side. The ground is found by a ray down
// from the object (its own colliders and triggers are ignored); the patch lies along the
// ground's slope, grows a little and fades as the object rises (a jump), and is gone above
// `maxHeight`. Put it on the character's root object: colliders on it and its children are
// its own body.
class ContactShadow : public Component {
 public:
  float radius = 0.6f;     // metres, on the ground under a standing object
  float strength = 0.45f;  // darkness at the centre, 0..1
  float maxHeight = 3.0f;  // no patch when the object is higher above the ground than this
  Vec3 offset{0.0f};       // from the object's position, in world space

  static void Reflect(TypeBuilder<ContactShadow>& t);
  void Awake() override;

  // Where the patch lies this frame: centre, ground normal and how strong it is (0 none).
  struct Patch {
    Vec3 centre{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float radius = 0.0f;
    float alpha = 0.0f;
  };
  Patch Place() const;
};

}  // namespace pt
