#pragma once
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"

namespace pt {

class VirtualCameraBase;

// One row of a state-driven camera: while the animated target plays `m_State`, show
// `m_VirtualCamera` (a child of the rig).
struct StateCameraInstruction {
  std::string m_State;
  Handle<VirtualCameraBase> m_VirtualCamera;
};

// In data: {"m_State": "Swim", "m_VirtualCamera": {"ref": "swimCam"}}.
template <>
struct FieldTraits<StateCameraInstruction> {
  static bool Read(const Json& j, StateCameraInstruction& out, LoadContext& ctx, std::string& err);
  static Json Write(const StateCameraInstruction& v, DumpContext& ctx);
};

}  // namespace pt
