/*
 * Turns a pivot between shut and open with two coroutines, Opening and Closing, started by trigger
 * events or by Open and Close. They share currentAngle.y, which a running routine steps once per
 * frame and Apply writes to the pivot. isOpen becomes true only when a turn has finished, while
 * isInTransition marks a leaf on the move. A visitor met while the door is shutting sets stop,
 * which ends Closing early so that a later trigger event can open the door again.
 */
#include "game/scenery/vSimpleDoor.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/state/LoadScreenLink.h"
#include "game/state/PlayerPrefsKey.h"
#include "game/world/SaveQuest.h"

PT_REGISTER_COMPONENT(vSimpleDoor);

namespace {
constexpr float kFront = 60;    // below: the visitor is in front
constexpr float kBehind = 120;  // from here: behind; in between: beside
}  // namespace

void vSimpleDoor::Reflect(pt::TypeBuilder<vSimpleDoor>& t) {
  using C = vSimpleDoor;
  t.Field("pivot", &C::pivot)
      .Field("autoOpen", &C::autoOpen)
      .Field("autoClose", &C::autoClose)
      .Field("angleOfOpen", &C::angleOfOpen)
      .Field("angleToInvert", &C::angleToInvert)
      .Field("speedClose", &C::speedClose)
      .Field("speedOpen", &C::speedOpen)
      .Field("timeToClose", &C::timeToClose)
      .Field("tagsToOpen", &C::tagsToOpen)
      .Field("isOpen", &C::isOpen)
      .Field("isInTransition", &C::isInTransition)
      .Field("currentAngle", &C::currentAngle)
      .Field("forwardDotVelocity", &C::forwardDotVelocity)
      .Field("invertAngle", &C::invertAngle)
      .Field("canOpen", &C::canOpen)
      .Field("stop", &C::stop)
      .Field("navMeshObstacle", &C::navMeshObstacle)
      .Field("onOpen", &C::onOpen)
      .Field("onClose", &C::onClose)
      .Field("audioSource", &C::audioSource)
      .Field("openDoorClip", &C::openDoorClip)
      .Method("SetAutoOpen", &C::SetAutoOpen)
      .Method("SetAutoClose", &C::SetAutoClose)
      .Method("Open", &C::Open)
      .Method("Close", &C::Close)
      .Method("LoadPreviousScene", &C::LoadPreviousScene);
}

void vSimpleDoor::Start() {
  // off_ is set besides disabling the component because the trigger handlers, Open and Close test
  // off_ and not the enabled state.
  if (!pivot) {
    off_ = true;
    SetEnabled(false);
    return;
  }
  // The first child with an obstacle in its hierarchy wins and replaces the handle set beforehand;
  // when none has one, that handle stays.
  for (pt::Transform* child : GetTransform().Children())
    if (auto* obstacle = child->GetGameObject().GetComponentInChildren<pt::NavMeshObstacle>()) {
      navMeshObstacle = obstacle;
      obstacle->SetCarving(true);
      break;
    }
}

bool vSimpleDoor::Opens(const pt::GameObject& visitor) const {
  return std::find(tagsToOpen.begin(), tagsToOpen.end(), visitor.Tag()) != tagsToOpen.end();
}

void vSimpleDoor::OnTriggerStay(pt::Collider& other) {
  if (off_) return;
  const bool visitor = Opens(other.GetGameObject());
  if (autoOpen && !isOpen && visitor) {
    pt::Transform& t = GetTransform();
    // The angle between the door's facing and the direction to the visitor: 0 is straight ahead,
    // 180 straight behind. forwardDotVelocity keeps this angle, not a dot product.
    const float c = pt::math::Angle(t.Forward(), other.GetTransform().Position() - t.Position());
    forwardDotVelocity = c;
    // While turning and already far open, the door keeps its direction.
    const bool locked = isInTransition && std::abs(currentAngle.y) >= angleToInvert;
    // A visitor ahead selects the positive swing, one behind the negative. With angleToInvert at
    // 30, a leaf turning at 45 degrees keeps its sign even if the visitor crosses to the other
    // side.
    if (c < kFront) {
      if (!locked) invertAngle = false;
    } else if (c < kBehind) {
      canOpen = false;
      return;
    } else if (!locked) {
      invertAngle = true;
    }
    canOpen = true;
    StartCoroutine(Opening());
  } else if (isInTransition && isOpen && visitor) {
    // isOpen is still true while Closing turns the leaf. Clearing it lets the next call take the
    // opening branch above, and stop makes Closing give way.
    stop = true;
    isOpen = false;
  }
}

void vSimpleDoor::OnTriggerExit(pt::Collider& other) {
  if (off_) return;
  if (autoClose && isOpen && Opens(other.GetGameObject())) StartCoroutine(Closing());
}

void vSimpleDoor::Open() {
  if (!off_ && !isOpen) StartCoroutine(Opening());
}

void vSimpleDoor::Close() {
  if (!off_ && isOpen) StartCoroutine(Closing());
}

void vSimpleDoor::Apply() {
  if (pt::Transform* p = pivot.Get()) p->SetLocalEulerAngles(currentAngle);
}

pt::Routine vSimpleDoor::Opening() {
  isInTransition = true;
  if (pt::AudioSource* aud = audioSource.Get()) {
    aud->clip = openDoorClip;
    aud->Play();
  }
  // Comparing floats exactly works because the clamp returns the limit itself once a step would
  // pass it.
  while (currentAngle.y != (invertAngle ? -angleOfOpen : angleOfOpen)) {
    co_await pt::WaitForEndOfFrame();
    // Degrees for this frame: speed 2 means 200 degrees per second, so a frame of 0.02 s adds 4.
    const float step = speedOpen * 100 * GetEngine().GetTime().DeltaTime();
    if (invertAngle)
      currentAngle.y = std::clamp(currentAngle.y - step, -angleOfOpen, 0.0f);
    else
      currentAngle.y = std::clamp(currentAngle.y + step, 0.0f, angleOfOpen);
    Apply();
  }
  isInTransition = false;
  // Handlers of onOpen still see isOpen as false, since it is set after them.
  onOpen.Invoke();
  isOpen = true;
}

pt::Routine vSimpleDoor::Closing() {
  // The delay comes before isInTransition is set, so a visitor returning during it does not set
  // stop; that happens once the leaf has begun to turn.
  co_await pt::WaitForSeconds(timeToClose);
  isInTransition = true;
  while (currentAngle.y != 0) {
    co_await pt::WaitForEndOfFrame();
    if (stop) break;
    const float step = speedClose * 100 * GetEngine().GetTime().DeltaTime();
    if (invertAngle)
      currentAngle.y = std::clamp(currentAngle.y + step, -angleOfOpen, 0.0f);
    else
      currentAngle.y = std::clamp(currentAngle.y - step, 0.0f, angleOfOpen);
    Apply();
  }
  // An interrupted close leaves isInTransition set because the leaf stands part way. It still
  // reaches onClose, and stop is cleared so the next close can run.
  if (!stop) isInTransition = false;
  stop = false;
  onClose.Invoke();
  isOpen = false;
}

void vSimpleDoor::LoadPreviousScene() {
  if (PlayerPrefsKey::_previousScene.empty()) return;
  // Saving comes before the load request, while the current scene's SaveQuest can still be found.
  if (auto* saver = GetEngine().FindObjectOfType<SaveQuest>()) saver->SaveAction();
  PlayerPrefsKey::_sceneToLoad = PlayerPrefsKey::_previousScene;
  GetEngine().Scenes().LoadScene(LoadScreenLink::kLoadScreen);
}
