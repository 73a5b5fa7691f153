/*
 * Holds a material's values, converts them to and from JSON, and shares materials through
 * MaterialLibrary. A field in data can be null, a path, or an object. A path goes through Get,
 * which loads the file once and then hands out the same material; an object is first looked up by
 * its "instance" key among live materials and otherwise built by FromJson. Write does the reverse:
 * a path for a loaded material, else the values plus a key from KeyOf.
 */
#include "engine/render/Material.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/MaterialLibrary.h"

namespace pt {

namespace {

// FieldTraits readers need a load context, but a material refers to no game objects, so any such
// reference resolves to null at once.
struct NoRefs : LoadContext {
  std::string file = "material", object = "material";
  void ResolveObject(const Json&, std::function<void(GameObject*)> assign) override {
    assign(nullptr);
  }
  const std::string& File() const override { return file; }
  const std::string& ObjectName() const override { return object; }
};

}  // namespace

Material::Material(const Material& other) {
  *this = other;
}

// A copy takes the values but not the identity. With the path kept, Write would save the copy as
// the original's file; with the key kept, FindLive could return one material for the other. The
// self-assignment test matters because those two fields would otherwise be wiped.
Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  name = other.name;
  color = other.color;
  mainTexture = other.mainTexture;
  mainTextureScale = other.mainTextureScale;
  mainTextureOffset = other.mainTextureOffset;
  lit = other.lit;
  transparent = other.transparent;
  emission = other.emission;
  renderQueue = other.renderQueue;
  colors_ = other.colors_;
  floats_ = other.floats_;
  textures_ = other.textures_;
  resourcePath.clear();
  instanceKey = 0;
  return *this;
}

void Material::SetColor(const std::string& property, const Vec4& value) {
  if (property == "_Color")
    color = value;
  else
    colors_[property] = value;
}

// An unset colour reads as all zeros, alpha included; HasProperty tells that apart from a stored
// zero.
Vec4 Material::GetColor(const std::string& property) const {
  if (property == "_Color") return color;
  auto it = colors_.find(property);
  return it == colors_.end() ? Vec4(0) : it->second;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

// The two built-in properties count as present even when the main texture is null.
bool Material::HasProperty(const std::string& property) const {
  return property == "_Color" || property == "_MainTex" || colors_.count(property) ||
         floats_.count(property) || textures_.count(property);
}

void Material::SetTexture(const std::string& property, TextureRef texture) {
  if (property == "_MainTex")
    mainTexture = std::move(texture);
  else
    textures_[property] = std::move(texture);
}

TextureRef Material::GetTexture(const std::string& property) const {
  if (property == "_MainTex") return mainTexture;
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

// Scale and offset exist for the main texture only; other property names are ignored without an
// error.
void Material::SetTextureScale(const std::string& property, const Vec2& scale) {
  if (property == "_MainTex") mainTextureScale = scale;
}

void Material::SetTextureOffset(const std::string& property, const Vec2& offset) {
  if (property == "_MainTex") mainTextureOffset = offset;
}

// Reads the keys that are present and leaves other fields as they were. Unknown keys are refused
// before anything is read, but a bad value found later returns false with the earlier fields
// already changed.
bool Material::FromJson(const Json& j, std::string& error) {
  if (!j.is_object()) {
    error = "expected a material object";
    return false;
  }
  NoRefs ctx;
  static const char* known[] = {"name", "color",       "texture",  "scale",       "offset",
                                "lit",  "transparent", "emission", "renderQueue", "instance"};
  for (auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) {
      error = "unknown material key '" + key + "'";
      return false;
    }
  }
  // A missing key counts as success. On failure the key's name is put in front of the reader's
  // message.
  auto read = [&](const char* key, auto& field) {
    if (!j.contains(key)) return true;
    using F = std::remove_reference_t<decltype(field)>;
    if (!FieldTraits<F>::Read(j[key], field, ctx, error)) {
      error = std::string("material key '") + key + "': " + error;
      return false;
    }
    return true;
  };
  Vec4 emission4(emission, 1);
  // Pictures made at run time cannot be named in data; they travel through "instance".
  bool runtimeTexture = j.contains("texture") && j["texture"] == "<pixels>";
  if (!read("name", name) || !read("color", color) ||
      (!runtimeTexture && !read("texture", mainTexture)) || !read("scale", mainTextureScale) ||
      !read("offset", mainTextureOffset) || !read("lit", lit) ||
      !read("transparent", transparent) || !read("renderQueue", renderQueue))
    return false;
  // Three parts such as [1, 0.5, 0] are widened with a 1, and a fourth part is accepted but
  // dropped when stored.
  if (j.contains("emission")) {
    // A colour of three or four parts.
    const Json& e = j["emission"];
    if (e.is_array() && e.size() == 3) {
      Vec3 v;
      if (!FieldTraits<Vec3>::Read(e, v, ctx, error)) return false;
      emission4 = Vec4(v, 1);
    } else if (!read("emission", emission4)) {
      return false;
    }
    emission = Vec3(emission4);
  }
  return true;
}

Json Material::ToJson() const {
  Json j = Json::object();
  if (!name.empty()) j["name"] = name;
  j["color"] = {color.r, color.g, color.b, color.a};
  if (mainTexture) j["texture"] = mainTexture->path.empty() ? "<pixels>" : mainTexture->path;
  j["scale"] = {mainTextureScale.x, mainTextureScale.y};
  j["offset"] = {mainTextureOffset.x, mainTextureOffset.y};
  j["lit"] = lit;
  j["transparent"] = transparent;
  return j;
}

// Zero means no key yet, so the first call assigns one and later calls return the same. The
// material must not be null.
uint64_t MaterialLibrary::KeyOf(const MaterialRef& material) {
  std::lock_guard lock(mutex_);
  if (material->instanceKey == 0) material->instanceKey = nextKey_++;
  live_[material->instanceKey] = material;
  return material->instanceKey;
}

// The map does not keep materials alive: once the last holder lets go, the lookup returns null and
// drops the entry.
MaterialRef MaterialLibrary::FindLive(uint64_t key) {
  std::lock_guard lock(mutex_);
  auto it = live_.find(key);
  if (it == live_.end()) return nullptr;
  MaterialRef m = it->second.lock();
  if (!m) live_.erase(it);
  return m;
}

// A path "metal/rusty" loads "materials/metal/rusty.json". The lock is held through the load, so
// two threads asking for one path share one material. Failures are not stored, so a later call
// tries again.
MaterialRef MaterialLibrary::Get(const std::string& path, std::string& error) {
  std::lock_guard lock(mutex_);
  auto found = materials_.find(path);
  if (found != materials_.end()) return found->second;
  std::string file = "materials/" + path + ".json";
  if (!Resources::IsSafeRelativePath(file)) {
    error = "material path '" + path + "' leaves the assets folder";
    return nullptr;
  }
  auto json = engine_.GetResources().LoadJson(file, error);
  if (!json) return nullptr;
  auto material = std::make_shared<Material>();
  // The path serves as the name unless the file has its own "name" key.
  material->name = path;
  material->resourcePath = path;
  if (!material->FromJson(*json, error)) {
    error = file + ": " + error;
    return nullptr;
  }
  materials_[path] = material;
  return material;
}

bool FieldTraits<MaterialRef>::Read(const Json& j, MaterialRef& out, LoadContext&,
                                    std::string& err) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (j.is_string()) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
      err = "no engine to load materials with";
      return false;
    }
    MaterialRef m = engine->GetService<MaterialLibrary>().Get(j.get<std::string>(), err);
    if (!m) return false;
    out = m;
    return true;
  }
  // A live key gives back the very same object, including run-time pixels that JSON cannot carry.
  // If the key is no longer live, control falls through and a new material is built from the
  // remaining values.
  if (j.is_object() && j.contains("instance") && j["instance"].is_number_unsigned()) {
    if (Engine* engine = Engine::CurrentOrNull())
      if (MaterialRef live =
              engine->GetService<MaterialLibrary>().FindLive(j["instance"].get<uint64_t>())) {
        out = live;
        return true;
      }
  }
  auto m = std::make_shared<Material>();
  if (!m->FromJson(j, err)) return false;
  out = m;
  return true;
}

// Without a current engine the object is written with no "instance" key, so reading it back builds
// a separate material.
Json FieldTraits<MaterialRef>::Write(const MaterialRef& m, DumpContext&) {
  if (!m) return nullptr;
  if (!m->resourcePath.empty()) return m->resourcePath;
  Json j = m->ToJson();
  if (Engine* engine = Engine::CurrentOrNull())
    j["instance"] = engine->GetService<MaterialLibrary>().KeyOf(m);
  return j;
}

}  // namespace pt
