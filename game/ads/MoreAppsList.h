#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

// One entry handed to the promotion page's list.
struct MoreAppsItemContainer {
  pt::SpriteRef sprite;             // the icon
  std::string appName;              // the name shown under it
  std::function<void()> btnAction;  // run when the entry is touched
};

// The promotion page's list: each entry is a copy of `entryTemplate` (kept inactive) placed
// under `content` and named "App<i>", a button whose children "Icon" (an image) and "Name" (a
// text) show the app. The content's layout places the entries.
class MoreAppsList : public pt::Component {
 public:
  pt::Handle<pt::GameObject> entryTemplate;
  pt::Handle<pt::RectTransform> content;

  static void Reflect(pt::TypeBuilder<MoreAppsList>& t);
  void DumpState(nlohmann::json& entry) const override;

  void Add(const MoreAppsItemContainer& item);
  void Clear();
  int Count() const;
  // The entry objects, in order.
  std::vector<pt::GameObject*> Entries() const;

 private:
  std::vector<pt::Handle<pt::GameObject>> entries_;
  std::vector<pt::Handle<pt::GameObject>> spare_;  // cleared entries, hidden, for reuse
};
