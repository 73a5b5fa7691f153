#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pt {

class Image;
class CanvasGroup;

// Smooth fades of an image's colour or a canvas group's alpha, run as routines. The alpha eases
// in and out (smoothstep) from the value it has when the fade starts; red, green and blue jump
// to the target's at the first frame. A fade whose widget is destroyed ends quietly.
class Fade {
 public:
  Fade() = delete;

  // 3t^2 - 2t^3 with t clamped to 0..1.
  static float SmoothStep(float t);

  // The routine bodies, for callers that run them on a component of their own.
  static Routine ImageTo(Handle<Image> image, float duration, Vec4 target);
  static Routine CanvasGroupTo(Handle<CanvasGroup> group, float duration, float alpha);

  // Starts the fade on the widget itself, so it stops with the widget's object. The object
  // must be active (an inactive one cannot run routines: an error line, and nothing fades).
  static RoutineHandle Start(Image& image, float duration, const Vec4& target);
  static RoutineHandle Start(CanvasGroup& group, float duration, float alpha);
};

}  // namespace pt
