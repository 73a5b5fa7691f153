#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "packages/camera_rig/CameraAim.h"
#include "packages/camera_rig/CameraBrain.h"
#include "packages/camera_rig/CameraFollow.h"
#include "packages/camera_rig/StateDrivenCamera.h"
#include "packages/camera_rig/VirtualCamera.h"

namespace pt::test {

// Stands in for an animator: reports the state it plays the way an animator does in the state
// dump.
class FakeAnimator : public Component {
 public:
  static void Reflect(TypeBuilder<FakeAnimator>& t) { t.Field("state", &FakeAnimator::state); }
  void DumpState(nlohmann::json& entry) const override {
    entry["state"] = {{"name", state}, {"tag", ""}, {"normalizedTime", 0.0}};
  }
  std::string state;
};

// Stands in for the real camera: a component with a "fieldOfView" field.
class FakeLens : public Component {
 public:
  static void Reflect(TypeBuilder<FakeLens>& t) { t.Field("fieldOfView", &FakeLens::fieldOfView); }
  float fieldOfView = 60;
};

inline void ExpectNear(const Vec3& got, const Vec3& want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << "x";
  EXPECT_NEAR(got.y, want.y, tolerance) << "y";
  EXPECT_NEAR(got.z, want.z, tolerance) << "z";
}

}  // namespace pt::test
