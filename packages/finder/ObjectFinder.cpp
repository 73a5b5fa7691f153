/*
 * Supplies the parts of the finder that do not depend on the component type: gathering objects by
 * path and tag, testing a component, and turning the plain settings into and out of JSON. The
 * template in the header adds the reference and type methods around them.
 */
#include "packages/finder/ObjectFinder.h"

namespace pt {

std::vector<GameObject*> ObjectFinderBase::Candidates(Engine& engine) const {
  std::vector<GameObject*> out;
  if ((method & kFindByPath) && !path.empty())
    if (GameObject* o = engine.FindObject(path)) out.push_back(o);
  if ((method & kFindByTag) && !tag.empty())
    for (GameObject* o : engine.FindGameObjectsWithTag(tag)) out.push_back(o);
  return out;
}

bool ObjectFinderBase::Usable(const Component* c) {
  return c && c->IsAlive() && c->GetGameObject().ActiveInHierarchy();
}

namespace detail {

bool ReadFinder(const Json& j, ObjectFinderBase& out, std::string& err) {
  if (!j.is_object()) {
    err = "expected an object with \"method\", \"path\", \"tag\" and \"reference\"";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "method" && it.key() != "path" && it.key() != "tag" &&
        it.key() != "reference") {
      err = "unknown key \"" + it.key() + "\"";
      return false;
    }
  // Works on a copy, so a failed read leaves `out` untouched and an absent key keeps its current
  // value.
  ObjectFinderBase read = out;
  if (auto it = j.find("method"); it != j.end()) {
    // The flags add up: 10 is tag plus reference, so the reference is tried first, then the tag.
    if (!it->is_number_integer() || !JsonNumber(*it, read.method, err) || read.method < 0 ||
        read.method > 15) {
      err = "method: expected flags from 0 to 15 (path 1, tag 2, type 4, reference 8)";
      return false;
    }
  }
  for (auto [key, slot] : {std::pair{"path", &read.path}, std::pair{"tag", &read.tag}}) {
    auto it = j.find(key);
    // A null counts as absent.
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_string()) {
      err = std::string(key) + ": expected a text";
      return false;
    }
    *slot = it->get<std::string>();
  }
  out = read;
  return true;
}

Json WriteFinder(const ObjectFinderBase& f) {
  return Json{{"method", f.method}, {"path", f.path}, {"tag", f.tag}};
}

}  // namespace detail
}  // namespace pt
