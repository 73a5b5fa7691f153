/*
 * Places, scales and fades a bar each frame for the object it follows. Update first fills in the
 * canvas and camera handles, then fades the bar by the dog's distance, and last hands over to
 * PlaceOnScreen or PlaceInWorld by the canvas's render mode. Two things can hide the images, Hide
 * and a target behind the camera; hiddenBehind_ records only the second.
 */
#include "game/world/VitalBarFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

PT_REGISTER_COMPONENT(VitalBarFollow);

void VitalBarFollow::Reflect(pt::TypeBuilder<VitalBarFollow>& t) {
  using C = VitalBarFollow;
  t.Field("followObject", &C::followObject)
      .Field("offset", &C::offset)
      .Field("worldCamera", &C::worldCamera)
      .Field("updateLookupReference", &C::updateLookupReference)
      .Field("enableBasedScaling", &C::enableBasedScaling)
      .Field("nearestDistance", &C::nearestDistance)
      .Field("farthestDistance", &C::farthestDistance)
      .Field("minScale", &C::minScale)
      .Field("maxScale", &C::maxScale)
      .Field("initialScale", &C::initialScale)
      .Field("cameraReference", &C::cameraReference)
      .Field("canvas", &C::canvas)
      .Field("canvasScaler", &C::canvasScaler)
      .Field("rectTransform", &C::rectTransform)
      .Field("PlayerTrans", &C::PlayerTrans)
      .Field("ColorSet", &C::ColorSet)
      .Field("BloodImage", &C::BloodImage)
      .Field("Blood", &C::Blood)
      .Method("SetProgress", &C::SetProgress)
      .Method("Hide", &C::Hide)
      .Method("Show", &C::Show)
      .Method("Destroy", &C::Destroy);
}

void VitalBarFollow::SetProgress(float progress) {
  // Values outside 0 to 1 are cut off, so 1.5 shows a full bar.
  if (pt::Image* fill = BloodImage.Get()) fill->fillAmount = pt::math::Clamp01(progress);
}

void VitalBarFollow::Hide() {
  if (pt::Image* i = BloodImage.Get()) i->SetEnabled(false);
  if (pt::Image* i = Blood.Get()) i->SetEnabled(false);
  SetEnabled(false);
}

void VitalBarFollow::Show() {
  SetEnabled(true);
  if (pt::Image* i = BloodImage.Get()) i->SetEnabled(true);
  if (pt::Image* i = Blood.Get()) i->SetEnabled(true);
  // The images were just turned on, so the flag must agree. Left true, it would make
  // SetBehind(true) return early and leave the bar visible for a target behind the camera.
  hiddenBehind_ = false;
}

void VitalBarFollow::Destroy() {
  // With the target cleared, an Update that still runs before the object is gone returns at once.
  followObject.Reset();
  GetEngine().Destroy(&GetGameObject());
}

pt::Vec2 VitalBarFollow::CalculateScaleMultiplier(float d) const {
  // Between the two distances the scale falls linearly: with the defaults, d = 20 gives t = 0.5
  // and 0.4 + 0.5 * 0.6 = 0.7. The two early returns also keep the divisor below from being zero
  // when both distances are equal.
  if (d <= nearestDistance) return initialScale * maxScale;
  if (d >= farthestDistance) return initialScale * minScale;
  const float t = (farthestDistance - d) / (farthestDistance - nearestDistance);
  return initialScale * (minScale + t * (maxScale - minScale));
}

void VitalBarFollow::Update() {
  pt::GameObject* target = followObject.Get();
  if (!target) return;
  // The canvas and what hangs on it are looked up once and kept; until a canvas is found, the
  // search repeats each frame.
  if (!canvas) {
    canvas = GetComponentInParent<pt::Canvas>();
    if (pt::Canvas* c = canvas.Get()) {
      rectTransform = c->Rect();
      canvasScaler = c->GetComponent<pt::CanvasScaler>();
      barRect_ = GetComponent<pt::RectTransform>();
      group_ = GetComponent<pt::CanvasGroup>();
    } else if (!reportedNoCanvas_) {
      // Said once: a bar built without its canvas would otherwise fill the log every frame.
      pt::Log::Error("This object should be placed under a canvas");
      reportedNoCanvas_ = true;
    }
  }
  if (!cameraReference || updateLookupReference)
    cameraReference = pt::Handle<pt::Camera>(worldCamera.Find(GetEngine()));

  const pt::Vec3 at = target->GetTransform().Position();
  if (pt::Transform* dog = PlayerTrans.Get()) {
    const float d = glm::distance(dog->Position(), at);
    // Fades linearly: 0.75 at 20 m, 0.25 at 60 m. Only the alpha of ColorSet is overwritten, so
    // its tint is kept.
    ColorSet.a = d > kFadeDistance ? 0.0f : (kFadeDistance - d) / kFadeDistance;
    pt::Image* fill = BloodImage.Get();
    pt::Image* back = Blood.Get();
    if (fill && back && fill->IsEnabled() && back->IsEnabled()) {
      fill->color = ColorSet;
      back->color = ColorSet;
    }
    // Text and other parts of the bar fade with it when it has a canvas group.
    if (pt::CanvasGroup* group = group_.Get()) group->alpha = ColorSet.a;
    // An invisible bar needs no placing. This has to come after the alpha is written, or the bar
    // would stay faintly visible where it last stood.
    if (d >= kFadeDistance) return;
  }
  pt::Canvas* c = canvas.Get();
  if (!c) return;
  switch (c->renderMode) {
    case pt::RenderMode::ScreenSpaceOverlay:
    case pt::RenderMode::ScreenSpaceCamera:
      PlaceOnScreen(at);
      break;
    case pt::RenderMode::WorldSpace:
      PlaceInWorld(at);
      break;
    default:
      pt::Log::Error("VitalBarFollow: unknown canvas render mode");
  }
}

void VitalBarFollow::SetBehind(bool behind) {
  // Acts only on a change, so the images aren't rewritten every frame.
  if (behind == hiddenBehind_) return;
  for (pt::Image* i : {BloodImage.Get(), Blood.Get()})
    if (i) i->SetEnabled(!behind);
  hiddenBehind_ = behind;
}

void VitalBarFollow::PlaceOnScreen(const pt::Vec3& target) {
  pt::Camera* cam = cameraReference.Get();
  if (!cam) {
    if (!reportedNoCamera_) {
      pt::Log::Error("Render Camera must be set for the follow script to work.");
      reportedNoCamera_ = true;
    }
    return;
  }
  // Cleared once a camera is there, so losing it again is reported again.
  reportedNoCamera_ = false;
  const pt::Vec3 s = cam->WorldToScreenPoint(target);
  // Behind the camera the projection comes out mirrored: show nothing rather than a bar in the
  // wrong place.
  SetBehind(s.z <= 0);
  if (hiddenBehind_) return;

  pt::Transform& t = GetTransform();
  // Scale comes before position, because the ConstantPhysicalSize case below divides by the scale
  // set here.
  if (enableBasedScaling) {
    const pt::Vec2 m =
        CalculateScaleMultiplier(glm::distance(target, cam->GetTransform().Position()));
    // An unchanged scale is not written: writing marks the bar and its parts as moved.
    if (t.LocalScale() != pt::Vec3(m.x, m.y, 1)) t.SetLocalScale(pt::Vec3(m.x, m.y, 1));
  }
  pt::RectTransform* bar = barRect_.Get();
  if (!bar) return;
  pt::Engine& engine = GetEngine();
  const float w = float(engine.App().ScreenWidth()), h = float(engine.App().ScreenHeight());
  // anchoredPosition counts from the anchor, so the anchor's own point is subtracted: on a screen
  // 1000 wide with the anchor at 0.5, a target at x = 700 gives 200.
  const pt::Vec2 a = bar->anchorMin;
  const pt::CanvasScaler* scaler = canvasScaler.Get();
  const pt::ui::ScaleMode mode =
      scaler ? scaler->uiScaleMode : pt::ui::ScaleMode::ConstantPixelSize;
  switch (mode) {
    case pt::ui::ScaleMode::ConstantPixelSize:
      bar->anchoredPosition = pt::Vec2(s.x - a.x * w, s.y - a.y * h);
      break;
    case pt::ui::ScaleMode::ScaleWithScreenSize: {
      const pt::RectTransform* canvasRect = rectTransform.Get();
      // Pixels are converted to canvas units first: with a canvas 800 wide, the same target gives
      // 560 - 400 = 160. Without a canvas rect, the screen size makes this equal to the plain
      // pixel case.
      const pt::Vec2 size = canvasRect ? canvasRect->sizeDelta : pt::Vec2(w, h);
      bar->anchoredPosition =
          pt::Vec2(s.x / w * size.x - size.x * a.x, s.y / h * size.y - size.y * a.y);
      break;
    }
    case pt::ui::ScaleMode::ConstantPhysicalSize: {
      const float k = t.LocalScale().x;
      // A zero scale can't be divided by; the bar then keeps its last position.
      if (k != 0) bar->anchoredPosition = pt::Vec2((s.x - a.x * w) / k, (s.y - a.y * h) / k);
      break;
    }
  }
}

void VitalBarFollow::PlaceInWorld(const pt::Vec3& target) {
  pt::Transform& t = GetTransform();
  const pt::Vec3 at = target + offset;
  // The position needs no camera, so the bar follows even when it can't be turned.
  t.SetPosition(at);
  pt::Camera* cam = cameraReference.Get();
  if (!cam) return;
  // The canvas shows its face along its forward axis: point it from the camera through the bar.
  const pt::Vec3 away = at - cam->GetTransform().Position();
  // Closer than about 0.0001 units there is no usable direction, and the bar keeps its last
  // rotation.
  if (glm::dot(away, away) > 1e-8f) t.SetForward(away);
}
