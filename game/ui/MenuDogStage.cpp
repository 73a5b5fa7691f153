/*
 * Keeps one heading for the dog models and the turntable, and changes it through Turn, either by
 * the idle rotation in Update or by a drag. A timer since the last drag decides whether the idle
 * rotation runs. Separately, a change of player reaches Cheer through a subscription held from
 * Start to OnDestroy.
 */
#include "game/ui/MenuDogStage.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/state/PlayerPrefsKey.h"

PT_REGISTER_COMPONENT(MenuDogStage);

void MenuDogStage::Reflect(pt::TypeBuilder<MenuDogStage>& t) {
  using M = MenuDogStage;
  t.Field("dogs", &M::dogs)
      .Field("turntable", &M::turntable)
      .Field("idleDegreesPerSecond", &M::idleDegreesPerSecond)
      .Field("degreesPerPixel", &M::degreesPerPixel)
      .Field("idleAfterDrag", &M::idleAfterDrag)
      .Field("barkClip", &M::barkClip)
      .Field("audioSource", &M::audioSource)
      .ReadOnly("heading", [](const M& m, pt::DumpContext&) { return m.Heading(); })
      .Method("Cheer", &M::Cheer);
}

void MenuDogStage::Start() {
  // The callback captures this, so the returned id is kept for OnDestroy to end the subscription
  // before the object is gone.
  subscription_ = PlayerPrefsKey::onPlayerChangeDelegate.Subscribe(*this, [this](int) { Cheer(); });
}

void MenuDogStage::OnDestroy() {
  if (subscription_) PlayerPrefsKey::onPlayerChangeDelegate.Unsubscribe(subscription_);
  subscription_ = 0;
}

pt::GameObject* MenuDogStage::ShownDog() const {
  // The first active model in list order wins if several are active.
  for (const auto& dog : dogs)
    if (dog && dog->ActiveSelf()) return dog.Get();
  return nullptr;
}

void MenuDogStage::Turn(float degrees) {
  // fmod keeps the sign of its input, so 360 is added first: heading 10 turned by -30 becomes 340,
  // not -20.
  heading_ = std::fmod(heading_ + degrees + 360.0f, 360.0f);
  const pt::Vec3 euler(0, heading_, 0);
  // Hidden models turn too, so a dog shown later already faces the same way.
  for (const auto& dog : dogs)
    if (dog) dog->GetTransform().SetLocalEulerAngles(euler);
  if (turntable) turntable->SetLocalEulerAngles(euler);
}

void MenuDogStage::Update() {
  const float dt = GetEngine().GetTime().UnscaledDeltaTime();
  sinceDrag_ += dt;
  if (sinceDrag_ >= idleAfterDrag) Turn(idleDegreesPerSecond * dt);
}

void MenuDogStage::OnBeginDrag(pt::PointerEventData&) {
  sinceDrag_ = 0;
}

void MenuDogStage::OnDrag(pt::PointerEventData& e) {
  // Restarted by each drag event, so the idle delay counts from the last movement and not from the
  // press.
  sinceDrag_ = 0;
  // A drag to the right turns the dog's front to the right, as a turntable pushed by hand.
  Turn(-e.delta.x * degreesPerPixel);
}

void MenuDogStage::Cheer() {
  if (audioSource && barkClip) audioSource->PlayOneShot(barkClip);
  if (pt::GameObject* dog = ShownDog())
    if (auto* animator = dog->GetComponent<pt::Animator>()) animator->SetTrigger("Happy");
}
