/*
 * Fills the page's list from a template and recycles its objects between fills. Add takes a hidden
 * entry from spare_ or copies the template, dresses it and appends it to entries_; Clear hides the
 * entries and moves them back to spare_. Both vectors hold handles, so an entry destroyed
 * elsewhere is skipped rather than touched.
 */
#include "game/ads/MoreAppsList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

PT_REGISTER_COMPONENT(MoreAppsList);

void MoreAppsList::Reflect(pt::TypeBuilder<MoreAppsList>& t) {
  t.Field("entryTemplate", &MoreAppsList::entryTemplate).Field("content", &MoreAppsList::content);
}

void MoreAppsList::DumpState(nlohmann::json& entry) const {
  nlohmann::json names = nlohmann::json::array();
  for (pt::GameObject* e : Entries()) {
    pt::Transform* name = e->GetTransform().Find("Name");
    pt::Text* text = name ? name->GetGameObject().GetComponent<pt::Text>() : nullptr;
    names.push_back(text ? text->text : "");
  }
  entry["entries"] = std::move(names);
}

void MoreAppsList::Add(const MoreAppsItemContainer& item) {
  if (!entryTemplate || !content) {
    pt::Log::Error("MoreAppsList (" + GetGameObject().Path() +
                   "): no entry template or content; entry '" + item.appName + "' not shown");
    return;
  }
  // Entries of an earlier fill are reused: a rebuild of the page makes no new objects.
  pt::GameObject* entry = nullptr;
  // A spare whose object is gone gives null and is dropped, so the loop goes on to the next one.
  while (!entry && !spare_.empty()) {
    entry = spare_.back().Get();
    spare_.pop_back();
  }
  if (!entry) entry = GetEngine().Instantiate(*entryTemplate, &content->GetTransform());
  entry->SetName("App" + std::to_string(Count()));
  // A reused entry still has its old place under the content; moving it last keeps the layout in
  // the order of the Add calls.
  entry->GetTransform().SetAsLastSibling();
  if (pt::Transform* icon = entry->GetTransform().Find("Icon"))
    if (auto* image = icon->GetGameObject().GetComponent<pt::Image>()) image->sprite = item.sprite;
  if (pt::Transform* name = entry->GetTransform().Find("Name"))
    if (auto* text = name->GetGameObject().GetComponent<pt::Text>()) text->SetText(item.appName);
  if (auto* button = entry->GetComponent<pt::Button>()) {
    // A reused entry would otherwise still run the action of the app it showed before.
    button->onClick.RemoveAllListeners();
    // Copied because the listener outlives this call, while `item` is only a reference.
    auto action = item.btnAction;
    button->onClick.AddListener([action] {
      if (action) action();
    });
  }
  entry->SetActive(true);
  entries_.emplace_back(entry);
}

void MoreAppsList::Clear() {
  // Kept hidden, last entry first, so the next fill takes them back in their order.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (!*it) continue;
    (*it)->SetActive(false);
    spare_.push_back(*it);
  }
  entries_.clear();
}

int MoreAppsList::Count() const {
  return static_cast<int>(Entries().size());
}

std::vector<pt::GameObject*> MoreAppsList::Entries() const {
  std::vector<pt::GameObject*> out;
  for (const auto& e : entries_)
    if (e) out.push_back(e.Get());
  return out;
}
