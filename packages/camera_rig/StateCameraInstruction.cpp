/*
 * Converts one state-to-camera row to and from JSON. Reading requires both keys and leaves the
 * camera reference to the handle's own traits; writing produces the same two keys.
 */
#include "packages/camera_rig/StateCameraInstruction.h"

#include "engine/core/GameObject.h"
#include "packages/camera_rig/VirtualCameraBase.h"

namespace pt {

bool FieldTraits<StateCameraInstruction>::Read(const Json& j, StateCameraInstruction& out,
                                               LoadContext& ctx, std::string& err) {
  // The order matters: `j` is const, so a key may be indexed only once it is known to exist.
  if (!j.is_object() || !j.contains("m_State") || !j["m_State"].is_string()) {
    err = "expected {\"m_State\": name, \"m_VirtualCamera\": reference}";
    return false;
  }
  // Filled before the camera is checked, so a failed read can leave `out` half set.
  out.m_State = j["m_State"].get<std::string>();
  if (!j.contains("m_VirtualCamera")) {
    err = "instruction for state '" + out.m_State + "' has no \"m_VirtualCamera\"";
    return false;
  }
  return FieldTraits<Handle<VirtualCameraBase>>::Read(j["m_VirtualCamera"], out.m_VirtualCamera,
                                                      ctx, err);
}

Json FieldTraits<StateCameraInstruction>::Write(const StateCameraInstruction& v, DumpContext& ctx) {
  return Json{
      {"m_State", v.m_State},
      {"m_VirtualCamera", FieldTraits<Handle<VirtualCameraBase>>::Write(v.m_VirtualCamera, ctx)}};
}

}  // namespace pt
