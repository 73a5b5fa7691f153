#pragma once
#include <string>
#include <vector>

namespace pt::shaders {

// Shader bodies written once for both GLSL 3.30 core and GLSL ES 3.00; the version line (and
// the precision lines ES needs) are put in front when a program is built.
std::string WithHeader(const char* body, bool gles, bool fragment);

extern const char* kMeshVertex;
extern const char* kMeshFragment;
extern const char* kShadowVertex;
extern const char* kShadowFragment;
extern const char* kSkyVertex;
extern const char* kSkyFragment;
extern const char* kBeamVertex;
extern const char* kBeamFragment;
extern const char* kSpriteVertex;
extern const char* kSpriteFragment;
extern const char* kOverlayVertex;
extern const char* kOverlayFragment;

// Every program the renderer builds, by name, for tools and tests that check all of them.
struct ProgramSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};
const std::vector<ProgramSource>& AllPrograms();

}  // namespace pt::shaders
