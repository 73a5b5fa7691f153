/*
 * Draws badges for live navigation markers on a canvas of their own and keeps them in place as the
 * view moves. Start builds the canvas and hooks Refresh into the engine's Audio phase. Refresh
 * takes the camera's view, has PlaceMarker find a spot within BadgeArea, and writes the result
 * both to the marker and to a pooled widget. WidgetAt builds widgets on demand, Dress gives one a
 * marker's look, and spare ones are hidden, not destroyed. Placement works in screen pixels and
 * the widgets in UI units, so the canvas scale has to be applied between the two.
 */
#include "packages/nav_markers/OnScreenNavigator.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "packages/nav_markers/NavigationMarker.h"

namespace pt {

PT_REGISTER_COMPONENT(OnScreenNavigator);

namespace {

constexpr int kArrowDirections = 16;
constexpr int kArrowPixels = 40;
constexpr float kArrowRoom = 34;  // UI units beside a badge for its arrow

// White arrow heads pointing every 22.5 degrees (0 = right, counter-clockwise), smoothed by
// 4x4 samples a pixel; the badge's colour tints them.
const std::vector<SpriteRef>& ArrowSprites() {
  // Built on the first call and kept from then on. The index is the direction: sprite 4 points
  // straight up, as 4 * 22.5 = 90 degrees.
  static const std::vector<SpriteRef> sprites = [] {
    std::vector<SpriteRef> out;
    const float c = kArrowPixels * 0.5f;
    for (int d = 0; d < kArrowDirections; ++d) {
      float a = d * 6.2831853f / kArrowDirections;
      Vec2 ax(std::cos(a), std::sin(a)), ay(-ax.y, ax.x);
      // Tip, and the two back corners, in arrow space (x along the direction).
      Vec2 tri[3] = {Vec2(15, 0), Vec2(-9, 13), Vec2(-9, -13)};
      auto inside = [&](Vec2 p) {
        // Projecting the sample on the arrow's two axes turns it into arrow space, so one triangle
        // serves every direction.
        Vec2 q(glm::dot(p, ax), glm::dot(p, ay));
        for (int i = 0; i < 3; ++i) {
          Vec2 e = tri[(i + 1) % 3] - tri[i], r = q - tri[i];
          // The corners run counter-clockwise, so an inside point is never to the right of an
          // edge. For the arrow-space origin and the first edge, e = (-24, 13) and r = (-15, 0)
          // give -24 * 0 - 13 * -15 = 195, which passes.
          if (e.x * r.y - e.y * r.x < 0) return false;
        }
        return true;
      };
      // Starts as opaque white; the loop below overwrites the alpha byte alone, which leaves the
      // colour to the image's tint.
      std::vector<uint8_t> rgba(kArrowPixels * kArrowPixels * 4, 255);
      for (int y = 0; y < kArrowPixels; ++y)
        for (int x = 0; x < kArrowPixels; ++x) {
          int hits = 0;
          // Samples sit at the centres of a 4x4 grid in the pixel, measured from the image's
          // centre. Rows count downwards while arrow space has y up, hence c minus the row.
          for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx)
              hits += inside(Vec2(x + (sx + 0.5f) / 4 - c, c - (y + (sy + 0.5f) / 4)));
          // 16 hits give alpha 255, 8 hits give 8 * 255 / 16 = 127.
          rgba[(y * kArrowPixels + x) * 4 + 3] = static_cast<uint8_t>(hits * 255 / 16);
        }
      out.push_back(Sprite::FromPixels(kArrowPixels, kArrowPixels, std::move(rgba)));
    }
    return out;
  }();
  return sprites;
}

// The arrow head nearest to `dir` (a unit vector).
int ArrowIndex(const Vec2& dir) {
  // Must use the same angles as ArrowSprites, since the index returned here picks a sprite there.
  static const std::vector<Vec2> axes = [] {
    std::vector<Vec2> out;
    for (int d = 0; d < kArrowDirections; ++d) {
      float a = d * 6.2831853f / kArrowDirections;
      out.emplace_back(std::cos(a), std::sin(a));
    }
    return out;
  }();
  int best = 0;
  // Lower than any dot product of two unit vectors, so the first axis is taken as the starting
  // best.
  float bestDot = -2;
  for (int d = 0; d < kArrowDirections; ++d) {
    float dot = axes[d].x * dir.x + axes[d].y * dir.y;
    // The largest dot product marks the smallest angle. For dir (0.6, 0.8), about 53 degrees, axis
    // 2 gives 0.990 and axis 3 gives 0.969, so 2 wins. On a tie the lower index stays.
    if (dot > bestDot) {
      bestDot = dot;
      best = d;
    }
  }
  return best;
}

// Pins the rect to a single anchor point with its pivot in the middle, so `position` is where its
// centre lies relative to that point.
RectTransform* Box(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* rt = o.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = Vec2(0.5f);
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

Image* Disc(GameObject& o, const Vec4& color, float size) {
  auto* image = o.AddComponent<Image>();
  image->color = color;
  // Half the side as corner radius rounds a square image into a circle.
  image->cornerRadius = size * 0.5f;
  image->raycastTarget = false;
  return image;
}

Text* Label(GameObject& o, int size, const Vec4& color, bool bold) {
  auto* text = o.AddComponent<Text>();
  text->fontSize = size;
  text->font = bold ? theme::kFontBold : theme::kFont;
  text->color = color;
  text->alignment = TextAnchor::MiddleCenter;
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  text->raycastTarget = false;
  return text;
}

}  // namespace

void OnScreenNavigator::Reflect(TypeBuilder<OnScreenNavigator>& t) {
  using N = OnScreenNavigator;
  t.Field("playerCamera", &N::playerCamera)
      .Field("edgeMargin", &N::edgeMargin)
      .Field("badgeSize", &N::badgeSize)
      .Field("bottomReserve", &N::bottomReserve)
      .Method("SetPlayerCamera", &N::SetPlayerCamera)
      .Method("Refresh", &N::Refresh);
}

void OnScreenNavigator::SetPlayerCamera(GameObject* cameraObject) {
  // A null object, or one without a camera, clears the field, and Refresh then falls back to the
  // main camera.
  playerCamera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
}

void OnScreenNavigator::Start() {
  BuildOverlay();
  // The check on hook_ keeps a repeated Start from adding a second hook.
  if (hook_ < 0) hook_ = GetEngine().AddPhaseHook(Phase::Audio, [this] { Refresh(); });
}

void OnScreenNavigator::OnEnable() {
  // The canvas does not exist until Start has run, so an earlier enable finds nothing to show.
  if (GameObject* c = canvas_.Get()) c->SetActive(true);
}

void OnScreenNavigator::OnDisable() {
  if (GameObject* c = canvas_.Get()) c->SetActive(false);
}

void OnScreenNavigator::OnDestroy() {
  // The hook's lambda holds `this`, so it must be gone before the component is.
  if (hook_ >= 0) GetEngine().RemovePhaseHook(hook_);
  hook_ = -1;
  // The overlay was created without a parent, so it has to be destroyed explicitly here.
  if (GameObject* c = canvas_.Get()) GetEngine().Destroy(c);
}

void OnScreenNavigator::BuildOverlay() {
  if (canvas_) return;
  GameObject* root = GetEngine().CreateObject("NavigatorOverlay");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 5;  // under the HUD's buttons
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = theme::kReferenceResolution;
  scaler->matchWidthOrHeight = theme::kReferenceMatch;
  root->AddComponent<RectTransform>();
  canvas_ = root;
  scaler_ = scaler;
}

MarkerView OnScreenNavigator::ViewOf(const Camera& camera) {
  MarkerView v;
  const Transform& t = camera.GetTransform();
  v.viewProjection = camera.ViewProjection();
  v.position = t.Position();
  v.right = t.Right();
  v.up = t.Up();
  v.forward = t.Forward();
  v.pixelRect = camera.PixelRect();
  v.nearClip = camera.nearClipPlane;
  return v;
}

Vec4 OnScreenNavigator::BadgeArea(float scale) const {
  const Application& app = GetEngine().App();
  Rect safe = app.SafeArea();
  // An empty safe area is replaced by the whole screen.
  if (safe.width <= 0 || safe.height <= 0)
    safe =
        Rect{0, 0, static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight())};
  // Room for the badge and, beside it, the arrow that points off the screen.
  const float inset = (edgeMargin + badgeSize * 0.5f + kArrowRoom) * scale;
  const float bottom = std::max(bottomReserve, 0.0f) * scale;
  // The inset applies on all four sides, the reserve at the bottom alone. With the default fields
  // and scale 2 the inset is (16 + 32 + 34) * 2 = 164 px, so a 1920x1080 safe area at the origin
  // leaves a box of 1592x752 at (164, 164). The size stops at 0 on a screen too small for it.
  return Vec4(safe.x + inset, safe.y + bottom + inset, std::max(safe.width - 2 * inset, 0.0f),
              std::max(safe.height - bottom - 2 * inset, 0.0f));
}

OnScreenNavigator::Widget& OnScreenNavigator::WidgetAt(size_t index) {
  // Grows the pool until `index` exists. The returned reference points into widgets_, so a later
  // call that adds a widget can invalidate it; Refresh uses it within one loop pass only.
  while (widgets_.size() <= index) {
    Engine& engine = GetEngine();
    Widget w;
    GameObject* root = engine.CreateObject("Marker", &canvas_->GetTransform());
    w.root = root;
    // Anchored at the canvas's (0, 0) corner, so Refresh can write a screen position straight into
    // anchoredPosition once it is in UI units.
    w.rect = Box(*root, Vec2(0), Vec2(0), Vec2(badgeSize));
    // A cream ring round the coloured disc lifts the badge off any background.
    GameObject* ring = engine.CreateObject("Ring", &root->GetTransform());
    Box(*ring, Vec2(0.5f), Vec2(0), Vec2(badgeSize));
    Disc(*ring, theme::kPanel, badgeSize);
    GameObject* disc = engine.CreateObject("Badge", &root->GetTransform());
    // Ten units smaller than the ring, which leaves 5 units of cream showing on each side.
    Box(*disc, Vec2(0.5f), Vec2(0), Vec2(badgeSize - 10));
    w.badge = Disc(*disc, theme::kAccent, badgeSize - 10);
    GameObject* icon = engine.CreateObject("Icon", &root->GetTransform());
    Box(*icon, Vec2(0.5f), Vec2(0), Vec2(badgeSize * 0.56f));
    w.icon = icon->AddComponent<Image>();
    w.icon->raycastTarget = false;
    w.icon->preserveAspect = true;
    GameObject* letter = engine.CreateObject("Letter", &root->GetTransform());
    Box(*letter, Vec2(0.5f), Vec2(0, 1), Vec2(badgeSize));
    w.letter = Label(*letter, theme::kBody + 2, theme::kPanel, true);
    GameObject* pill = engine.CreateObject("Distance", &root->GetTransform());
    // Hangs under the badge: with badgeSize 64 its centre is at -32 - 14 = -46.
    Box(*pill, Vec2(0.5f), Vec2(0, -badgeSize * 0.5f - 14), Vec2(78, 30));
    Image* pillBack = pill->AddComponent<Image>();
    pillBack->color = theme::Hex(0x3A3F58, 0.82f);
    pillBack->cornerRadius = 15;
    pillBack->raycastTarget = false;
    GameObject* meters = engine.CreateObject("Text", &pill->GetTransform());
    meters->AddComponent<RectTransform>()->Stretch();
    w.distance = Label(*meters, theme::kCaption - 2, theme::kPanel, true);
    GameObject* label = engine.CreateObject("Label", &root->GetTransform());
    Box(*label, Vec2(0.5f), Vec2(0, badgeSize * 0.5f + 18), Vec2(200, 30));
    w.label = Label(*label, theme::kCaption, theme::kPanel, true);
    w.labelObject = label;
    GameObject* arrow = engine.CreateObject("Arrow", &root->GetTransform());
    w.arrowRect = Box(*arrow, Vec2(0.5f), Vec2(0), Vec2(36));
    w.arrow = arrow->AddComponent<Image>();
    w.arrow->raycastTarget = false;
    w.arrowObject = arrow;
    // Stays hidden until Refresh has dressed and placed it.
    root->SetActive(false);
    widgets_.push_back(std::move(w));
  }
  return widgets_[index];
}

// Copies the marker's look into the widget. Refresh calls it when the widget's marker changes, not
// on every pass.
void OnScreenNavigator::Dress(Widget& w, const NavigationMarker& marker) {
  w.shows = &marker;
  // The pointer is kept for comparison; -1 matches no real distance, so the next pass writes the
  // text anew.
  w.meters = -1;
  w.badge->color = marker.color;
  w.arrow->color = marker.color;
  w.icon->sprite = marker.icon;
  w.icon->GetGameObject().SetActive(marker.icon != nullptr);
  std::string letter = marker.letter;
  // An icon comes first, then the marker's letter, then the start of its label: with no icon and
  // no letter, "Bones" shows "B".
  if (letter.empty() && !marker.label.empty()) letter = marker.label.substr(0, 1);
  w.letter->SetText(marker.icon ? "" : letter);
  w.label->SetText(marker.label);
}

void OnScreenNavigator::Hide(Widget& w) {
  if (GameObject* r = w.root.Get(); r && r->ActiveSelf()) r->SetActive(false);
}

void OnScreenNavigator::Refresh() {
  if (!IsActiveAndEnabled() || !canvas_) return;
  Engine& engine = GetEngine();
  Camera* camera = playerCamera ? playerCamera.Get() : Camera::Main(engine);
  const auto& live = engine.GetService<NavigationMarkers>().Live();
  size_t used = 0;
  if (camera && camera->IsActiveAndEnabled()) {
    const Application& app = engine.App();
    const float scale =
        scaler_ ? scaler_->ScaleFor(app.ScreenWidth(), app.ScreenHeight(), app.Dpi()) : 1.0f;
    const MarkerView view = ViewOf(*camera);
    const Vec4 area = BadgeArea(scale);
    // Distances are measured from the object this component sits on, not from the camera.
    const Vec3 from = GetTransform().Position();
    for (const Handle<NavigationMarker>& h : live) {
      NavigationMarker* marker = h.Get();
      if (!marker) continue;
      const Vec3 target = marker->TargetPoint();
      // The offset is taken off again, so it moves the badge without changing the distance shown.
      marker->distance = glm::length(target - marker->offset - from);
      // A marker this close takes no widget: `used` does not advance, and the next marker gets
      // that slot.
      if (marker->distance < marker->minDistance) {
        marker->onScreen = marker->atEdge = false;
        continue;
      }
      const MarkerPlacement p = PlaceMarker(view, target, area);
      marker->onScreen = p.onScreen;
      marker->atEdge = p.atEdge;
      marker->screenPosition = p.position;

      // Slots go out in list order, so when a marker drops out the later ones shift down and are
      // dressed again.
      Widget& w = WidgetAt(used++);
      if (w.shows != marker) Dress(w, *marker);
      if (!w.root->ActiveSelf()) w.root->SetActive(true);
      // Pixels to UI units: at scale 2, x = 600 becomes 300.
      w.rect->anchoredPosition = p.position / scale;  // the layout pass moves it
      // Rounds to the nearest metre (23.5 shows 24, 23.4 shows 23), and the text is set only when
      // that number changes.
      const int meters = static_cast<int>(marker->distance + 0.5f);
      if (meters != w.meters) {
        w.meters = meters;
        w.distance->SetText(std::to_string(meters) + " m");
      }
      const bool showLabel = p.onScreen && !marker->label.empty();
      if (w.labelObject->ActiveSelf() != showLabel) w.labelObject->SetActive(showLabel);
      if (w.arrowObject->ActiveSelf() != p.atEdge) w.arrowObject->SetActive(p.atEdge);
      if (p.atEdge) {
        const int index = ArrowIndex(p.direction);
        // The sprite is swapped only when the direction crosses into another of the 16 steps.
        if (index != w.arrowIndex) {
          w.arrowIndex = index;
          w.arrow->sprite = ArrowSprites()[index];
        }
        // Half the badge plus half the arrow's room: 32 + 17 = 49 units from the badge's centre at
        // the default size.
        w.arrowRect->anchoredPosition = p.direction * (badgeSize * 0.5f + kArrowRoom * 0.5f);
      }
    }
  }
  // With no usable camera `used` is still 0, so this hides every widget. Clearing `shows` forces a
  // fresh Dress when the slot is used again.
  for (size_t i = used; i < widgets_.size(); ++i) {
    Hide(widgets_[i]);
    widgets_[i].shows = nullptr;
  }
  if (!camera)
    for (const Handle<NavigationMarker>& h : live)
      if (NavigationMarker* m = h.Get()) m->onScreen = m->atEdge = false;
}

}  // namespace pt
