/*
 * Creates the partner template under each set spot and moves it to the spot's origin. Scaling
 * needs both the ScalePlayer flag and the product name that OutDoorLoadDogs uses for its own dog.
 */
#include "game/player/LoadPartner.h"

#include "engine/core/Engine.h"
#include "game/player/OutDoorLoadDogs.h"

PT_REGISTER_COMPONENT(LoadPartner);

void LoadPartner::Reflect(pt::TypeBuilder<LoadPartner>& t) {
  t.Field("partnerTrans", &LoadPartner::partnerTrans)
      .Field("ScalePlayer", &LoadPartner::ScalePlayer)
      .Field("playerScale", &LoadPartner::playerScale);
}

void LoadPartner::Start() {
  pt::Engine& engine = GetEngine();
  const bool scaled =
      ScalePlayer && engine.GetSettings().ProductName() == OutDoorLoadDogs::kScaledEdition;
  for (const auto& spot : partnerTrans) {
    if (!spot) continue;
    pt::GameObject* partner = engine.Instantiate(kTemplate, spot.Get());
    // A template that cannot be created costs only this spot its partner.
    if (!partner) continue;
    // The template keeps its own rotation.
    partner->GetTransform().SetLocalPosition(pt::Vec3(0));
    if (scaled) partner->GetTransform().SetLocalScale(pt::Vec3(playerScale));
  }
}
