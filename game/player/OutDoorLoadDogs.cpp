/*
 * Creates the player's dog in Awake and hands it to the rest of the scene. The template is chosen
 * first, then the dog is placed and scaled, one camera rig is picked and pointed at it, and the
 * HUD is bound last. The scene's parts are optional and checked before use; when no dog can be
 * created, Awake stops there.
 */
#include "game/player/OutDoorLoadDogs.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/PrefsStore.h"
#include "game/player/PlayerHud.h"
#include "game/player/PlayerMoveController.h"
#include "game/state/PlayerPrefsKey.h"
#include "packages/nav_markers/OnScreenNavigator.h"
#include "packages/quest/QuestGiver.h"
#include "packages/quest/QuestJournal.h"

PT_REGISTER_COMPONENT(OutDoorLoadDogs);

void OutDoorLoadDogs::Reflect(pt::TypeBuilder<OutDoorLoadDogs>& t) {
  using C = OutDoorLoadDogs;
  t.Field("playerParent", &C::playerParent)
      .Field("cameraDriven", &C::cameraDriven)
      .Field("cameraDrivenSmall", &C::cameraDrivenSmall)
      .Field("caelorMgr", &C::caelorMgr)
      .Field("am", &C::am)
      .Field("playerCamera", &C::playerCamera)
      .Field("isLoadUI", &C::isLoadUI)
      .Field("ScalePlayer", &C::ScalePlayer)
      .Field("playerScale", &C::playerScale)
      .Field("player", &C::player);
}

std::string OutDoorLoadDogs::TemplatePath(pt::Engine& engine) {
  // Only this edition picks a template by the stored index: dog 2 gets the kTemplate path with "2"
  // appended.
  if (engine.GetSettings().ProductName() != kPerDogTemplatesEdition) return kTemplate;
  const int dog = PlayerPrefsKey::Store().GetInt(PlayerPrefsKey::kCurrentDog, 0);
  const std::string path = std::string(kTemplate) + std::to_string(dog);
  // A stored index without a template of its own (a dog of another edition, a damaged store)
  // still gets a dog.
  if (dog < 0 || !engine.GetResources().Exists("templates/" + path + ".json")) {
    pt::Log::Warning("OutDoorLoadDogs: no template '" + path + "', using '" + kTemplate + "'");
    return kTemplate;
  }
  return path;
}

// Sets all three together, so a rig does not follow one dog while it reacts to the animator of
// another.
void OutDoorLoadDogs::PointRig(pt::StateDrivenCamera& rig, pt::GameObject& dog) {
  rig.SetFollow(&dog.GetTransform());
  rig.SetLookAt(&dog.GetTransform());
  rig.SetAnimatedTarget(dog.GetComponent<pt::Animator>());
}

void OutDoorLoadDogs::Awake() {
  pt::Engine& engine = GetEngine();
  pt::GameObject* dog = engine.Instantiate(TemplatePath(engine), playerParent.Get());
  if (!dog) return;
  player = dog;
  dog->GetTransform().SetLocalPosition(pt::Vec3(0));
  dog->GetTransform().SetLocalRotation(pt::Quat(1, 0, 0, 0));

  auto* move = dog->GetComponent<PlayerMoveController>();
  if (ScalePlayer && engine.GetSettings().ProductName() == kScaledEdition) {
    dog->GetTransform().SetLocalScale(pt::Vec3(playerScale));
    // Speed shrinks or grows with size: a playerScale of 0.5 halves both. This multiplies the
    // value the dog came with, so it must run once per dog.
    if (move) move->velocity *= playerScale;
  }

  // Done here as well because the block that chooses a rig is skipped for a dog without a
  // PlayerMoveController.
  if (cameraDriven) PointRig(*cameraDriven, *dog);
  if (caelorMgr) caelorMgr->SetPlayer(dog);

  if (move) {
    // Stays the normal rig unless the dog is small and the scene has a small one. When both rigs
    // are set, one ends up active and the other inactive.
    pt::StateDrivenCamera* rig = cameraDriven.Get();
    if (move->isSmall && !cameraDrivenSmall) {
      // Without a small rig the scene would have no camera at all: keep the normal one.
      pt::Log::Warning(
          "OutDoorLoadDogs: the scene has no small camera rig (cameraDrivenSmall); "
          "the small dog keeps the normal one");
      if (cameraDriven) cameraDriven->GetGameObject().SetActive(true);
    } else if (move->isSmall) {
      if (cameraDriven) cameraDriven->GetGameObject().SetActive(false);
      if (cameraDrivenSmall) cameraDrivenSmall->GetGameObject().SetActive(true);
      rig = cameraDrivenSmall.Get();
    } else {
      if (cameraDriven) cameraDriven->GetGameObject().SetActive(true);
      if (cameraDrivenSmall) cameraDrivenSmall->GetGameObject().SetActive(false);
    }
    // The controller gets the rig chosen above, which is null when the scene has none.
    move->cameraDriven = rig;
    if (rig) PointRig(*rig, *dog);
  }

  // The navigator is part of the created dog, so the scene's camera has to be handed to it here.
  if (auto* navigator = dog->GetComponentInChildren<pt::OnScreenNavigator>(true))
    navigator->SetPlayerCamera(playerCamera ? &playerCamera->GetGameObject() : nullptr);

  if (am) am->SetPlayer(dog);

  // Created before PlayerHud::main is read, so that a HUD made here can be the one that is bound.
  if (isLoadUI) engine.Instantiate(kHudTemplate, &GetTransform());

  // Runs with isLoadUI off too, for a HUD that is already there; move is null when the dog has no
  // controller.
  if (PlayerHud* hud = PlayerHud::main.Get())
    hud->BindPlayer(dog->GetComponentInChildren<pt::QuestJournal>(true),
                    engine.FindObjectOfType<pt::QuestGiver>(), move);
}
