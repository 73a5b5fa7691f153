#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"

namespace pt {

// Finds a component of one type in the loaded scenes by any of four methods, combined as
// flags. Several methods are tried in the order reference, path, tag, type; the first active
// match wins. Scene data sets it as
//   {"method": 2, "path": "/Main Camera", "tag": "MainCamera", "reference": null}
// (every key optional; "reference" as a component reference).
enum FinderMethod : int {
  kFindByPath = 1,
  kFindByTag = 2,
  kFindByType = 4,
  kFindByReference = 8,
};

class ObjectFinderBase {
 public:
  int method = kFindByTag;
  std::string path;
  std::string tag;

 protected:
  // The objects the path and tag methods name, in the order they are tried.
  std::vector<GameObject*> Candidates(Engine& engine) const;
  static bool Usable(const Component* c);
};

template <class T>
class ObjectFinder : public ObjectFinderBase {
 public:
  ObjectFinder() = default;
  ObjectFinder(int method_, std::string path_, std::string tag_) {
    method = method_;
    path = std::move(path_);
    tag = std::move(tag_);
  }

  Handle<T> reference;

  // The first active match, or null.
  T* Find(Engine& engine) const {
    if (method & kFindByReference) {
      T* r = reference.Get();
      if (Usable(r)) return r;
    }
    for (GameObject* o : Candidates(engine))
      if (T* c = o->GetComponent<T>(); Usable(c)) return c;
    if (method & kFindByType) return engine.FindObjectOfType<T>();
    return nullptr;
  }
};

namespace detail {
// Reads the plain keys of a finder; the caller reads "reference".
bool ReadFinder(const Json& j, ObjectFinderBase& out, std::string& err);
Json WriteFinder(const ObjectFinderBase& f);
}  // namespace detail

template <class T>
struct FieldTraits<ObjectFinder<T>> {
  static bool Read(const Json& j, ObjectFinder<T>& out, LoadContext& ctx, std::string& err) {
    if (!detail::ReadFinder(j, out, err)) return false;
    out.reference.Reset();
    if (auto it = j.find("reference"); it != j.end() && !it->is_null()) {
      if (!FieldTraits<Handle<T>>::Read(*it, out.reference, ctx, err)) {
        err = "reference: " + err;
        return false;
      }
    }
    return true;
  }
  static Json Write(const ObjectFinder<T>& f, DumpContext& ctx) {
    Json j = detail::WriteFinder(f);
    j["reference"] = FieldTraits<Handle<T>>::Write(f.reference, ctx);
    return j;
  }
};

}  // namespace pt
