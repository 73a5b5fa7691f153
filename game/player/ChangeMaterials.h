#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

// Gives the dog the look of the selected dog: the coat material (one per dog index) on the
// body, one of two body shapes, and follows later changes of the selection. A look is a colour
// scheme: besides the body, the coat parts (head, legs, tail), the accent parts (muzzle, chest,
// paws), the patches (a saddle on the back) and the spots take the entries of the same index in
// their lists. A patch or spot entry that is null or missing hides those parts for that dog.
class ChangeMaterials : public pt::Component {
 public:
  std::vector<pt::MaterialRef> materials;           // coat, one per dog index
  pt::Handle<pt::SkinnedMeshRenderer> playerSkin;   // the first body
  pt::Handle<pt::SkinnedMeshRenderer> playerSkin1;  // the second body, may be unset
  int skin2Id = 0;                                  // first dog index with the second body
  // -1 follows the selection; 0 or more always shows that dog's look (a menu's model of one
  // dog), without following the selection.
  int fixedLook = -1;

  std::vector<pt::Handle<pt::Renderer>> coatRenderers;
  std::vector<pt::MaterialRef> accentMaterials;
  std::vector<pt::Handle<pt::Renderer>> accentRenderers;
  std::vector<pt::MaterialRef> patchMaterials;
  std::vector<pt::Handle<pt::Renderer>> patchRenderers;
  std::vector<pt::MaterialRef> spotMaterials;
  std::vector<pt::Handle<pt::Renderer>> spotRenderers;

  static void Reflect(pt::TypeBuilder<ChangeMaterials>& t);
  void Start() override;
  void OnDestroy() override;

  void ChangePlayer(int id);

 private:
  int subscription_ = 0;
};
