#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshObstacle.h"

// A hinged door that swings open by itself, away from a visitor (an object with one of
// `tagsToOpen`) standing in its trigger volume, and shuts `timeToClose` seconds after the
// visitor has left. It turns `pivot` about its local vertical axis. A visitor beside the door
// (60 to 120 degrees off its facing) does not open it.
class vSimpleDoor : public pt::Component {
 public:
  pt::Handle<pt::Transform> pivot;
  bool autoOpen = true;
  bool autoClose = true;
  float angleOfOpen = 90;
  float angleToInvert = 30;
  float speedClose = 2;
  float speedOpen = 2;
  float timeToClose = 1;
  std::vector<std::string> tagsToOpen{"Player"};
  bool isOpen = false;
  bool isInTransition = false;
  pt::Vec3 currentAngle{0};
  float forwardDotVelocity = 0;
  bool invertAngle = false;
  bool canOpen = false;
  bool stop = false;
  pt::Handle<pt::NavMeshObstacle> navMeshObstacle;
  pt::Event<> onOpen;
  pt::Event<> onClose;
  pt::Handle<pt::AudioSource> audioSource;
  pt::AudioClipPtr openDoorClip;

  static void Reflect(pt::TypeBuilder<vSimpleDoor>& t);
  void Start() override;
  void OnTriggerStay(pt::Collider& other) override;
  void OnTriggerExit(pt::Collider& other) override;

  void SetAutoOpen(bool value) { autoOpen = value; }
  void SetAutoClose(bool value) { autoClose = value; }
  void Open();
  void Close();
  void LoadPreviousScene();

 private:
  bool Opens(const pt::GameObject& visitor) const;
  pt::Routine Opening();
  pt::Routine Closing();
  void Apply();

  bool off_ = false;  // no pivot: the door ignores everything
};
