#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace pt {

// How a surface looks: a colour ("_Color"), a main texture ("_MainTex") shown with a scale and
// an offset, lit by the sun and lamps or unlit, opaque or see-through. Renderers share one
// material until one asks for its own copy.
class Material {
 public:
  std::string name;
  Vec4 color{1};
  TextureRef mainTexture;
  Vec2 mainTextureScale{1};
  Vec2 mainTextureOffset{0};
  bool lit = true;
  bool transparent = false;
  Vec3 emission{0};     // light of its own, added after lighting (lamp bulbs, screens)
  int renderQueue = 0;  // extra draw-order key among transparent surfaces
  // The materials/ file this came from; empty for inline materials and renderers' own copies.
  std::string resourcePath;
  // Key under which copies of objects find this very material again (0 until needed).
  uint64_t instanceKey = 0;

  Material() = default;
  // A copy is a new material: same look, no file and no key of its own.
  Material(const Material& other);
  Material& operator=(const Material& other);

  // Named colour properties; "_Color" is `color`. Unknown names are kept for whoever reads them.
  void SetColor(const std::string& property, const Vec4& value);
  Vec4 GetColor(const std::string& property) const;
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property) const;
  bool HasProperty(const std::string& property) const;
  // "_MainTex" is the main texture; others are kept by name.
  void SetTexture(const std::string& property, TextureRef texture);
  TextureRef GetTexture(const std::string& property) const;
  void SetTextureScale(const std::string& property, const Vec2& scale);
  void SetTextureOffset(const std::string& property, const Vec2& offset);

  // Reads {"color": "#RRGGBB", "texture": "Path", "scale": [u, v], "offset": [u, v],
  // "lit": bool, "transparent": bool, "emission": "#RRGGBB"}; false with `error` naming the key.
  bool FromJson(const Json& j, std::string& error);
  Json ToJson() const;

 private:
  std::unordered_map<std::string, Vec4> colors_;
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, TextureRef> textures_;
};
using MaterialRef = std::shared_ptr<Material>;

// Data form: a material file's path under assets/materials ("Dogs/Beagle" for
// materials/Dogs/Beagle.json; shared by everything naming it) or an inline object as above.
template <>
struct FieldTraits<MaterialRef> {
  static bool Read(const Json& j, MaterialRef& out, LoadContext& ctx, std::string& err);
  static Json Write(const MaterialRef& m, DumpContext&);
};

}  // namespace pt
