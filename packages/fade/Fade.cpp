#include "packages/fade/Fade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace pt {

float Fade::SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

namespace {

// One kind of fade: what it changes and how. Begin runs on the routine's first step.
struct ImageFade {
  Handle<Image> image;
  Vec4 target;
  float from = 0;
  bool Alive() const { return static_cast<bool>(image); }
  void Begin() { from = image->color.a; }
  void Apply(float s) {
    image->color = Vec4(target.r, target.g, target.b, from * (1 - s) + target.a * s);
  }
  void Finish() { image->color = target; }
};

struct GroupFade {
  Handle<CanvasGroup> group;
  float target;
  float from = 0;
  bool Alive() const { return static_cast<bool>(group); }
  void Begin() { from = group->alpha; }
  void Apply(float s) { group->alpha = from * (1 - s) + target * s; }
  void Finish() { group->alpha = target; }
};

// Advances t by frame time / duration each frame and applies the eased value while t < 1,
// then lands exactly on the target. A zero or negative duration lands on it at once.
template <class F>
Routine Run(float duration, F fade) {
  if (!fade.Alive()) co_return;
  fade.Begin();
  float t = 0;
  while (duration > 0) {
    co_await NextFrame();
    if (!fade.Alive()) co_return;
    t += Engine::Current().GetTime().DeltaTime() / duration;
    if (t >= 1) break;
    fade.Apply(Fade::SmoothStep(t));
  }
  fade.Finish();
}

}  // namespace

Routine Fade::ImageTo(Handle<Image> image, float duration, Vec4 target) {
  return Run(duration, ImageFade{std::move(image), target});
}

Routine Fade::CanvasGroupTo(Handle<CanvasGroup> group, float duration, float alpha) {
  return Run(duration, GroupFade{std::move(group), alpha});
}

RoutineHandle Fade::Start(Image& image, float duration, const Vec4& target) {
  return image.StartCoroutine(ImageTo(Handle<Image>(&image), duration, target));
}

RoutineHandle Fade::Start(CanvasGroup& group, float duration, float alpha) {
  return group.StartCoroutine(CanvasGroupTo(Handle<CanvasGroup>(&group), duration, alpha));
}

}  // namespace pt
