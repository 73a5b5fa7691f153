/*
 * Picks the winning virtual camera each late update and moves its own object to the resulting
 * pose. A change of winner is handed to the blender first, then the cameras involved are updated,
 * and only then is the blend evaluated from their poses. The lens goes out through reflection, so
 * no camera component type is named here.
 */
#include "packages/camera_rig/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "packages/camera_rig/VirtualCameraBase.h"
#include "packages/camera_rig/VirtualCameraRegistry.h"

namespace pt {
namespace {

// Field setting from code rather than from a file: nothing to resolve, errors go to the log.
class CodeContext : public LoadContext {
 public:
  explicit CodeContext(const std::string& object) : object_(object) {}
  void ResolveObject(const Json&, std::function<void(GameObject*)> assign) override {
    // Answers at once with no object, so a reference set through this context ends up null.
    assign(nullptr);
  }
  const std::string& File() const override { return file_; }
  const std::string& ObjectName() const override { return object_; }

 private:
  std::string file_ = "CameraBrain", object_;
};

}  // namespace

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) {
  t.Field("m_DefaultBlend", &CameraBrain::m_DefaultBlend);
}

void CameraBrain::LateUpdate() {
  VirtualCameraBase* best = nullptr;
  for (VirtualCameraBase* c : GetEngine().GetService<VirtualCameraRegistry>().TopLevel())
    if (!best || c->GetPriority() > best->GetPriority() ||
        (c->GetPriority() == best->GetPriority() && c->ActivationOrder() > best->ActivationOrder()))
      best = c;
  if (!best) return;  // nothing to show: the camera stays where it is

  if (best != blender_.Active()) {
    if (!hasOutput_) {
      output_.position = GetTransform().Position();
      output_.rotation = GetTransform().Rotation();
    }
    // While `hasOutput_` is false the switch is a cut, so the first camera shown appears without a
    // blend.
    blender_.Switch(best, m_DefaultBlend, output_, hasOutput_);
  }
  float dt = GetEngine().GetTime().DeltaTime();
  // The outgoing camera is updated before Evaluate reads its state; otherwise the blend would
  // start from last frame's pose.
  if (VirtualCameraBase* from = blender_.BlendingFrom()) from->UpdateCamera(dt);
  best->UpdateCamera(dt);
  output_ = blender_.Evaluate(dt);
  hasOutput_ = true;

  GetTransform().SetPositionAndRotation(output_.position, output_.rotation);
  ApplyLens(output_.fieldOfView);
}

void CameraBrain::ApplyLens(float fieldOfView) {
  // A lens is written only when it differs from the last one applied, so a field of view set
  // elsewhere stays until the virtual lens changes. The starting -1 lets the first lens through.
  if (fieldOfView == lensApplied_) return;
  for (const auto& c : GetGameObject().Components()) {
    if (c.get() == this || !c->IsAlive()) continue;
    const FieldInfo* field = c->Type().FindField("fieldOfView");
    if (!field || !field->set) continue;
    CodeContext context(GetGameObject().Name());
    std::string error;
    if (!field->set(*c, Json(fieldOfView), context, error))
      Log::Error("CameraBrain on '" + GetGameObject().Name() + "': cannot set " + c->TypeName() +
                 ".fieldOfView: " + error);
  }
  // Stored even after a failed set, so the error is not logged again every frame for the same
  // lens.
  lensApplied_ = fieldOfView;
}

PT_REGISTER_COMPONENT(CameraBrain);

}  // namespace pt
