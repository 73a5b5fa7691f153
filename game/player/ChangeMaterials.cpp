/*
 * Dresses the dog's renderers for one dog index. Start takes the index from fixedLook or from the
 * stored selection; in the second case it also subscribes to selection changes, which run the same
 * ChangePlayer until OnDestroy unsubscribes. The coat list decides which indices are valid, and
 * the other lists may be shorter.
 */
#include "game/player/ChangeMaterials.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(ChangeMaterials);

void ChangeMaterials::Reflect(pt::TypeBuilder<ChangeMaterials>& t) {
  using C = ChangeMaterials;
  t.Field("materials", &C::materials)
      .Field("playerSkin", &C::playerSkin)
      .Field("playerSkin1", &C::playerSkin1)
      .Field("skin2Id", &C::skin2Id)
      .Field("fixedLook", &C::fixedLook)
      .Field("coatRenderers", &C::coatRenderers)
      .Field("accentMaterials", &C::accentMaterials)
      .Field("accentRenderers", &C::accentRenderers)
      .Field("patchMaterials", &C::patchMaterials)
      .Field("patchRenderers", &C::patchRenderers)
      .Field("spotMaterials", &C::spotMaterials)
      .Field("spotRenderers", &C::spotRenderers)
      .Method("ChangePlayer", &C::ChangePlayer);
}

void ChangeMaterials::Start() {
  if (fixedLook >= 0) {
    ChangePlayer(fixedLook);
    return;
  }
  ChangePlayer(PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::kCurrentDog, 0));
  subscription_ =
      PlayerPrefsKey::onPlayerChangeDelegate.Subscribe(*this, [this](int id) { ChangePlayer(id); });
}

void ChangeMaterials::OnDestroy() {
  // The callback holds this component's address, so it has to go with it. 0 means not subscribed,
  // as with a fixed look.
  if (subscription_) PlayerPrefsKey::onPlayerChangeDelegate.Unsubscribe(subscription_);
  subscription_ = 0;
}

namespace {

void Wear(const std::vector<pt::Handle<pt::Renderer>>& renderers, const pt::MaterialRef& m) {
  for (const auto& r : renderers)
    if (r) r->SetSharedMaterial(m);
}

// Shows the parts wearing the dog's entry of `materials`, or hides them without one.
void WearOrHide(const std::vector<pt::Handle<pt::Renderer>>& renderers,
                const std::vector<pt::MaterialRef>& materials, int id) {
  // ChangePlayer has already ruled out negative ids, so only the upper end is tested: a list of 3
  // has no entry for dog 3.
  const pt::MaterialRef m =
      id < static_cast<int>(materials.size()) ? materials[static_cast<size_t>(id)] : nullptr;
  for (const auto& r : renderers) {
    if (!r) continue;
    // Also switches parts back on that an earlier dog had hidden.
    r->GetGameObject().SetActive(m != nullptr);
    if (m) r->SetSharedMaterial(m);
  }
}

}  // namespace

void ChangeMaterials::ChangePlayer(int id) {
  // An index without a look (a dog of another edition, a damaged store) keeps the current one.
  if (id < 0 || id >= static_cast<int>(materials.size())) {
    pt::Log::Warning("ChangeMaterials: no look for dog " + std::to_string(id));
    return;
  }
  pt::SkinnedMeshRenderer* target = playerSkin.Get();
  if (playerSkin1) {
    // With skin2Id 3, dogs 0 to 2 use the first body and dog 3 onwards the second. Without a
    // second body the first serves every dog.
    const bool first = id < skin2Id;
    if (playerSkin) playerSkin->GetGameObject().SetActive(first);
    playerSkin1->GetGameObject().SetActive(!first);
    target = first ? playerSkin.Get() : playerSkin1.Get();
  }
  const pt::MaterialRef& coat = materials[static_cast<size_t>(id)];
  if (target) target->SetSharedMaterial(coat);
  Wear(coatRenderers, coat);
  // Without an entry the accent parts keep what they wore; they are not hidden as patches and
  // spots are.
  if (id < static_cast<int>(accentMaterials.size()))
    Wear(accentRenderers, accentMaterials[static_cast<size_t>(id)]);
  WearOrHide(patchRenderers, patchMaterials, id);
  WearOrHide(spotRenderers, spotMaterials, id);
}
