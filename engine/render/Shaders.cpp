/*
 * Holds the GLSL text of the programs as vertex and fragment pairs, and puts the version header in
 * front of a body. The bodies carry no #version line, so each has to pass through WithHeader
 * before it is compiled; AllPrograms lists the pairs by name. A vertex shader's outputs must match
 * its fragment shader's inputs in name and type, and the vertex buffers must follow the layout
 * locations written here. Only the mesh fragment shader works in linear colour and converts back
 * to sRGB at the end; the others write their colours unconverted.
 */
#include "engine/render/Shaders.h"

namespace pt::shaders {

// GLSL accepts only white space and comments before #version, so the header has to come first and
// the body after it.
std::string WithHeader(const char* body, bool gles, bool fragment) {
  std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
  // GLSL ES has no default precision for floats in a fragment shader, nor for sampler2DShadow, so
  // without these lines the mesh fragment shader would not compile there.
  if (gles)
    s += fragment ? "precision highp float;\nprecision highp sampler2DShadow;\n"
                  : "precision highp float;\n";
  return s + body;
}

// Meshes: one draw per batch of instances sharing mesh and texture; each instance brings its
// matrix, colour and texture scale/offset, so renderers with their own materials still batch.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvST;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vUv = aUv * aUvST.xy + aUvST.zw;
  vColor = aColor;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProj * world;
}
)";

// The normal is the cross product of the position's screen derivatives, turned towards the camera,
// so meshes need no normal attribute. The shadow bias grows as a face turns from the sun, from
// 0.0008 facing it to 0.0033 edge-on; points off the map's sides or past its far depth count as
// lit. Point lights fade by the square of the range left: at half range 0.25, of which a face
// turned away still gets 0.35. The two array sizes and the loop bound, all 8, must change
// together. uEmission is converted to linear here, while the light and fog colours must arrive
// linear.
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uLit;
uniform int uShadows;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;        // towards the sun
uniform vec3 uSunColor;      // linear
uniform vec3 uAmbientSky;    // linear
uniform vec3 uAmbientGround; // linear
uniform float uShadowStrength;
uniform vec3 uFogColor;      // linear
uniform vec2 uFogRange;      // start, end; end <= start: no fog
uniform int uPointCount;
uniform vec4 uPointPos[8];   // xyz, range
uniform vec4 uPointColor[8]; // linear rgb × intensity
uniform vec3 uEmission;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float Shadow(vec3 n) {
  if (uShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(n, uSunDir), 0.0, 1.0);
  p.z -= 0.0008 + 0.0025 * slope;
  // Four filtered taps (each one a 2x2 comparison) spread over about four texels: soft edges
  // for a quarter of the lookups of a 3x3 kernel.
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-1.0, -1.0) * texel, p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(1.0, -1.0) * texel, p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(-1.0, 1.0) * texel, p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(1.0, 1.0) * texel, p.z));
  return sum * 0.25;
}

void main() {
  vec4 tex = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  vec4 base = vColor * tex;
  vec3 albedo = ToLinear(base.rgb);
  vec3 color = albedo;
  if (uLit != 0) {
    // Faceted normals from the surface itself: the flat low-poly look at any scale.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
    float hemi = n.y * 0.5 + 0.5;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, hemi);
    float ndl = max(dot(n, uSunDir), 0.0);
    float lit = mix(1.0, Shadow(n), uShadowStrength);
    vec3 light = ambient + uSunColor * ndl * lit;
    for (int i = 0; i < 8; ++i) {
      if (i >= uPointCount) break;
      vec3 d = uPointPos[i].xyz - vWorld;
      float dist = length(d);
      float range = max(uPointPos[i].w, 0.001);
      float fall = clamp(1.0 - dist / range, 0.0, 1.0);
      light += uPointColor[i].rgb * fall * fall * (0.35 + 0.65 * max(dot(n, d / max(dist, 0.0001)), 0.0));
    }
    color = albedo * light;
  }
  color += ToLinear(uEmission);
  if (uFogRange.y > uFogRange.x) {
    float dist = length(vWorld - uCameraPos);
    float f = clamp((dist - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  fragColor = vec4(ToSrgb(color), base.a);
}
)";

// The attribute locations are those of kMeshVertex, so one vertex and instance layout can feed
// both programs; renumber them together. Texture coordinates and colour (2, 7 and 8) are not read.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)";

// The colour is a constant because the depth comes from the rasterised position. No texture is
// sampled, so a see-through part of a picture casts the same shadow as a solid one.
const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A triangle over the whole view at the far plane; the colour comes from the view direction.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Blends the sRGB colours directly, with no linear step. Below the horizon the slope is multiplied
// by 3, so uGround is reached in full at d.y = -1/3 and holds from there down. Looking straight at
// the sun adds 0.5 + 0.12 = 0.62 of uSunGlow: the power of 64 makes the tight core, the power of 8
// the wide halo.
const char* kSkyFragment = R"(
in vec3 vDir;
out vec4 fragColor;
uniform vec3 uTop;      // sRGB
uniform vec3 uHorizon;  // sRGB
uniform vec3 uGround;   // sRGB
uniform vec3 uSunDir;
uniform vec3 uSunGlow;  // sRGB
void main() {
  vec3 d = normalize(vDir);
  vec3 c;
  if (d.y >= 0.0)
    c = mix(uHorizon, uTop, pow(clamp(d.y, 0.0, 1.0), 0.55));
  else
    c = mix(uHorizon, uGround, pow(clamp(-d.y * 3.0, 0.0, 1.0), 0.7));
  float s = max(dot(d, uSunDir), 0.0);
  c += uSunGlow * (pow(s, 64.0) * 0.5 + pow(s, 8.0) * 0.12);
  fragColor = vec4(min(c, vec3(0.98)), 1.0);
}
)";

// The normal goes through the model matrix itself, which keeps its direction true for rotation and
// uniform scale; its length is put right in the fragment shader. The texture's v coordinate serves
// as the distance along the beam, 0 where it is brightest and 1 where it has faded out.
const char* kBeamVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vWorld;
out vec3 vNormal;
out float vAlong;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uModel) * aNormal;
  vAlong = aUv.y;
  gl_Position = uViewProj * world;
}
)";

// The output colour is already multiplied by its alpha, so blending must take the source at full
// weight; multiplying by alpha again would darken the beam. Taking abs of the facing term treats
// front and back surfaces alike and fades the beam towards its silhouette. Along its length the
// alpha falls by a square: halfway it is 0.25 of the start.
const char* kBeamFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in float vAlong;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uCameraPos;
void main() {
  vec3 v = normalize(uCameraPos - vWorld);
  float facing = abs(dot(normalize(vNormal), v));
  float a = uColor.a * pow(facing, 1.5) * (1.0 - vAlong) * (1.0 - vAlong);
  fragColor = vec4(uColor.rgb * a, a);
}
)";

// Camera-facing particles and glyphs of 3D text: position, corner or atlas uv, colour.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Modes 0 and 2 need uv running from 0 to 1 across the quad, which puts r = 0 at the centre and r
// = 1 at the middle of each side, so the corners come out clear. A particle stays solid up to r =
// 0.55 and is half faded at 0.775. Unlike the beam, the colour is not multiplied by alpha here, so
// the blend has to do it.
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
// 0: soft round particle, 1: glyph coverage from the texture's alpha, 2: a contact shadow
// fading from its centre
uniform int uMode;
void main() {
  float a;
  if (uMode == 0) {
    float r = length(vUv * 2.0 - 1.0);
    a = 1.0 - smoothstep(0.55, 1.0, r);
  } else if (uMode == 2) {
    float r = clamp(length(vUv * 2.0 - 1.0), 0.0, 1.0);
    a = 1.0 - smoothstep(0.1, 1.0, r);
  } else {
    a = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)).a;
  }
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The 2D layer in pixels (origin bottom-left): rounded boxes by distance to their edge, pictures,
// and glyphs coloured by the item's colour.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aParams;  // half width, half height, radius, mode
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vParams = aParams;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In mode 0, d is the signed distance to the rounded edge, negative inside, and 0.5 - d turns it
// into coverage over one pixel. With half size 50 by 20 and radius 8, the point (50, 0) gives q =
// (8, -12) and d = 8 - 8 = 0, so coverage 0.5. The radius is held to the shorter half side, which
// makes an oversized one a pill or circle. Adding 0.5 before int() rounds the interpolated mode.
// Mode 1 multiplies the whole texel by the colour; other modes use only the texel's alpha.
const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vParams;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
  int mode = int(vParams.w + 0.5);
  if (mode == 0) {
    vec2 half_ = vParams.xy;
    float r = min(vParams.z, min(half_.x, half_.y));
    vec2 q = abs(vLocal) - half_ + vec2(r);
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
  } else {
    vec4 t = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    fragColor = mode == 1 ? t * vColor : vec4(vColor.rgb, vColor.a * t.a);
  }
}
)";

// A new program has to be added to this list by hand, or callers that walk it will not see it.
const std::vector<ProgramSource>& AllPrograms() {
  // Built on the first call and kept until the process ends, so the returned reference stays valid
  // for callers.
  static const std::vector<ProgramSource> programs{
      {"mesh", kMeshVertex, kMeshFragment},       {"shadow", kShadowVertex, kShadowFragment},
      {"sky", kSkyVertex, kSkyFragment},          {"beam", kBeamVertex, kBeamFragment},
      {"sprite", kSpriteVertex, kSpriteFragment}, {"overlay", kOverlayVertex, kOverlayFragment},
  };
  return programs;
}

}  // namespace pt::shaders
