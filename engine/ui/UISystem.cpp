/*
 * Turns the active canvases into a list of draw items and a matching list of hit entries. A
 * rebuild sizes the root canvases and walks their trees to settle rects, then walks the sorted
 * canvases again to turn those rects into screen boxes, so layout has to finish before drawing
 * starts. Pointer queries read the hit entries of the last pass and recheck whether a graphic is
 * still shown, but they do not recompute its box. Both walks share member scratch stacks, and a
 * node must cut them back to the height it found.
 */
#include "engine/ui/UISystem.h"

#include "engine/input/Input.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UILayoutElement.h"

namespace pt {

namespace {

ui::Box Intersect(const ui::Box& a, const ui::Box& b) {
  Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.Max(), b.Max());
  return {lo, glm::max(hi - lo, Vec2(0))};
}

int ModeRank(RenderMode m) {
  switch (m) {
    case RenderMode::WorldSpace:
      return 0;
    case RenderMode::ScreenSpaceCamera:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
  // The hook and the pointer blocker both capture `this`, so the destructor has to take them back;
  // the id is kept for that.
  layoutHook_ = engine_.AddPhaseHook(Phase::UILayout, [this] { Rebuild(true); });
  // A press on a control stays with the UI: the world behind it (doors, props) is not pressed.
  engine_.GetService<Input>().SetPointerBlocker(
      [this](const Vec2& p) { return RaycastTop(p) != nullptr; });
}

UISystem::~UISystem() {
  engine_.RemovePhaseHook(layoutHook_);
  // Input is looked up again and may be gone by now, in which case there is no blocker to clear.
  if (Input* input = engine_.FindService<Input>()) input->SetPointerBlocker({});
}

void UISystem::AddCanvas(Canvas* canvas) {
  // Set before the duplicate check, so a canvas that is already listed and comes back also marks
  // the layout as out of date.
  canvasesAdded_ = true;  // new or shown again
  for (auto& c : canvases_)
    if (c.Get() == canvas) return;
  canvases_.emplace_back(canvas);
}

void UISystem::Layout() {
  Rebuild(false);
}

void UISystem::Rebuild(bool finalPass) {
  // Dropping dead handles first is what lets the loop below use `handle.Get()` without a null
  // check.
  std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
  // Cleared before the layout runs, so a canvas that arrives during this pass leaves the flag set
  // for the next one.
  canvasesAdded_ = false;
  const int w = engine_.App().ScreenWidth(), h = engine_.App().ScreenHeight();
  const float dpi = engine_.App().Dpi();

  // Layout, root canvas by root canvas.
  // Each live canvas with whether it is a root (a walk up its parents, so asked once).
  std::vector<std::pair<Canvas*, bool>> live;
  for (auto& handle : canvases_) {
    Canvas* c = handle.Get();
    if (c->IsActiveAndEnabled()) live.emplace_back(c, c->IsRootCanvas());
  }
  for (auto [c, root] : live) {
    if (!root) continue;
    if (c->renderMode != RenderMode::WorldSpace) {
      CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
      // A missing or disabled scaler means one pixel per unit. World-space roots skip this block
      // and keep their own rect and scale.
      c->SetScaleFactor(scaler && scaler->IsEnabled() ? scaler->ScaleFor(w, h, dpi) : 1.0f);
      c->FitScreen(w, h);
    }
    LayoutNode(c->GetTransform(), finalPass);
  }

  // Drawing order: the canvases that sort on their own, each one's mode found once (finding
  // it walks the parents) rather than at every comparison.
  struct Sorting {
    Canvas* canvas;
    RenderMode mode;
    int rank;
  };
  std::vector<Sorting> sorting;
  for (auto [c, root] : live)
    if (root || c->overrideSorting) {
      const RenderMode mode = root ? c->renderMode : c->EffectiveRenderMode();
      sorting.push_back({c, mode, ModeRank(mode)});
    }
  // Rank outweighs sorting order: a world-space canvas with order 100 is still drawn before an
  // overlay with order 0. The sort must be stable, since ties keep the order of `canvases_`.
  std::stable_sort(sorting.begin(), sorting.end(), [](const Sorting& a, const Sorting& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });

  drawn_.clear();
  hits_.clear();
  for (const Sorting& s : sorting) {
    Canvas* c = s.canvas;
    UIDrawContext ctx;
    ctx.system = this;
    bool blocks = true;
    // A nested canvas starts its walk at its own node and would miss the groups above it, so their
    // combined effect is fetched here. Asking from the parent keeps the canvas's own groups out,
    // because DrawNode applies those itself.
    if (Transform* parent = c->GetTransform().Parent()) {
      CanvasGroup::Effect e = CanvasGroup::For(parent->GetGameObject());
      ctx.alpha = e.alpha;
      blocks = e.blocksRaycasts;
    }
    const bool world = s.mode == RenderMode::WorldSpace;
    // Stays empty for a world canvas without a camera; ScreenBoxOf then fails for its nodes and
    // nothing is drawn or hit.
    project_ = world ? ProjectorFor(*c) : nullptr;
    DrawNode(c->GetTransform(), c, ctx, blocks, world);
  }
  project_ = nullptr;

  // A pass started by Layout() refreshes `drawn_` and `hits_` but submits nothing, otherwise its
  // items would reach Draw2D in addition to those of the phase's own pass.
  if (finalPass) {
    Draw2D& draw = engine_.GetService<Draw2D>();
    for (const Draw2DItem& item : drawn_) draw.Submit(item);
  }
}

const UISystem::Kinds& UISystem::KindsOf(const Component& c) {
  const TypeInfo* type = &c.Type();
  // Fibonacci hashing of the address: type records may sit a fixed stride apart.
  const uint64_t hash =
      static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
  // Shifting a 64-bit hash by 58 leaves 6 bits, 0..63, which matches the 64 slots. Change both
  // together. Two types that share a slot just replace each other and fall back to the map.
  KindsSlot& slot = kindsCache_[hash >> 58];
  if (slot.type == type) return slot.kinds;
  auto it = kinds_.find(type);
  if (it == kinds_.end()) {
    // Once per type: the casts below are what the passes would otherwise pay per component
    // and frame.
    Component* p = const_cast<Component*>(&c);
    Kinds k;
    k.layout = dynamic_cast<IUILayoutElement*>(p) != nullptr;
    k.graphic = dynamic_cast<Graphic*>(p) != nullptr;
    k.canvas = dynamic_cast<Canvas*>(p) != nullptr;
    k.group = dynamic_cast<CanvasGroup*>(p) != nullptr;
    k.rectMask = dynamic_cast<RectMask2D*>(p) != nullptr;
    k.mask = dynamic_cast<Mask*>(p) != nullptr;
    // An exact type match, unlike the casts above, which accept derived classes too.
    k.rect = type == &TypeRegistry::Get().InfoFor<RectTransform>();  // as RectTransform::Of
    it = kinds_.emplace(type, k).first;
  }
  slot = {type, it->second};
  return slot.kinds;
}

// Works in a fixed order: the elements' LayoutSelf, the node's own rect, LayoutChildren, the
// subtree, then LayoutDone. Children therefore see a settled parent, and LayoutDone sees a
// finished subtree. The stacks are read by index because the recursion pushes onto the same
// vectors and may move their storage.
void UISystem::LayoutNode(Transform& t, bool finalPass) {
  GameObject& go = t.GetGameObject();
  if (!go.ActiveInHierarchy()) return;
  const size_t elementsFrom = layoutStack_.size();
  Canvas* canvas = nullptr;
  RectTransform* rt = nullptr;
  for (auto& comp : go.Components()) {
    if (!comp->IsAlive()) continue;
    const Kinds& k = KindsOf(*comp);
    if (k.canvas && !canvas) canvas = static_cast<Canvas*>(comp.get());
    if (k.rect && !rt) rt = static_cast<RectTransform*>(comp.get());
    if (k.layout && comp->IsEnabled())
      layoutStack_.push_back(dynamic_cast<IUILayoutElement*>(comp.get()));
  }
  const size_t elementsTo = layoutStack_.size();
  for (size_t i = elementsFrom; i < elementsTo; ++i) layoutStack_[i]->LayoutSelf();
  // A screen-space root already got its rect from FitScreen, so its anchors are not applied.
  bool fitted = canvas && canvas->IsRootCanvas() && canvas->renderMode != RenderMode::WorldSpace;
  if (rt && !fitted) rt->ApplyLayout();
  for (size_t i = elementsFrom; i < elementsTo; ++i) layoutStack_[i]->LayoutChildren();
  // Children may be re-parented or destroyed by layout code; walk a copy.
  const size_t childrenFrom = childStack_.size();
  childStack_.insert(childStack_.end(), t.Children().begin(), t.Children().end());
  const size_t childrenTo = childStack_.size();
  for (size_t i = childrenFrom; i < childrenTo; ++i) LayoutNode(*childStack_[i], finalPass);
  childStack_.resize(childrenFrom);
  for (size_t i = elementsFrom; i < elementsTo; ++i) layoutStack_[i]->LayoutDone(finalPass);
  layoutStack_.resize(elementsFrom);
}

std::function<bool(const Vec3&, Vec2&)> UISystem::ProjectorFor(Canvas& canvas) const {
  if (worldToScreen_) return worldToScreen_;
  // The canvas's own camera, else the main camera; a point behind it is not drawn.
  Camera* camera = dynamic_cast<Camera*>(canvas.RootCanvas()->worldCamera.Get());
  // A camera that is disabled or inactive counts as missing here.
  if (!camera || !camera->IsActiveAndEnabled()) camera = Camera::Main(engine_);
  if (!camera) return nullptr;
  Handle<Camera> handle(camera);
  // Holds the camera by handle, so a camera destroyed after this point makes the projection fail
  // instead of being dereferenced.
  return [handle](const Vec3& world, Vec2& out) {
    Camera* cam = handle.Get();
    if (!cam) return false;
    Vec3 p = cam->WorldToScreenPoint(world);
    out = Vec2(p);
    return p.z > 0;
  };
}

bool UISystem::ScreenBoxOf(Transform& t, RectTransform* rt, bool world, ui::Box& out,
                           float& scale) const {
  if (!rt) return false;
  if (!world) {
    out = rt->WorldBox();
    // Only the x scale is used, without its sign, so a mirrored widget keeps a positive scale.
    scale = std::abs(t.LossyScale().x);
    return true;
  }
  if (!project_) return false;
  // Starts inverted, so the first corner replaces both bounds.
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& corner : rt->WorldCorners()) {
    Vec2 s;
    // One corner behind the camera drops the whole widget for this pass.
    if (!project_(corner, s)) return false;
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  out = {lo, hi - lo};
  Vec2 size = rt->Size();
  // Pixels per unit, measured on the width: a 200-unit rect covering 50 pixels gives 0.25. A rect
  // without width takes 1 to avoid dividing by zero.
  scale = size.x > 0 ? out.size.x / size.x : 1.0f;
  return true;
}

// Draws a node before its children, so children end up on top. `ctx` and `blocks` are passed by
// value: changes made here reach the descendants but not the siblings. `sorting` is the canvas
// whose turn it is.
void UISystem::DrawNode(Transform& t, Canvas* sorting, UIDrawContext ctx, bool blocks, bool world) {
  GameObject& go = t.GetGameObject();
  if (!go.ActiveInHierarchy()) return;
  Canvas* canvas = nullptr;
  Mask* mask = nullptr;
  RectMask2D* rectMask = nullptr;
  RectTransform* rt = nullptr;
  const size_t groupsFrom = groupStack_.size(), graphicsFrom = graphicStack_.size();
  for (auto& comp : go.Components()) {
    if (!comp->IsAlive()) continue;
    const Kinds& k = KindsOf(*comp);
    Component* c = comp.get();
    if (k.canvas && !canvas) canvas = static_cast<Canvas*>(c);
    if (k.group) groupStack_.push_back(static_cast<CanvasGroup*>(c));
    if (k.graphic) graphicStack_.push_back(static_cast<Graphic*>(c));
    if (k.mask && !mask) mask = static_cast<Mask*>(c);
    if (k.rectMask && !rectMask) rectMask = static_cast<RectMask2D*>(c);
    if (k.rect && !rt) rt = static_cast<RectTransform*>(c);
  }
  const size_t groupsTo = groupStack_.size(), graphicsTo = graphicStack_.size();
  if (canvas && canvas != sorting && canvas->SortingCanvas() == canvas) {
    // Drawn in its own turn.
    groupStack_.resize(groupsFrom);
    graphicStack_.resize(graphicsFrom);
    return;
  }
  for (size_t i = groupsFrom; i < groupsTo; ++i) {
    CanvasGroup* g = groupStack_[i];
    if (!g->IsEnabled()) continue;
    // Forgets what was inherited before applying this group: with 0.5 from above and an own alpha
    // of 0.8, the result is 0.8 instead of 0.4.
    if (g->ignoreParentGroups) {
      ctx.alpha = 1;
      blocks = true;
    }
    ctx.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    blocks = blocks && g->blocksRaycasts;
  }
  ui::Box box;
  float scale = 1;
  bool placed = ScreenBoxOf(t, rt, world, box, scale);
  if (placed) {
    ctx.scale = scale;
    for (size_t i = graphicsFrom; i < graphicsTo; ++i) {
      Graphic* g = graphicStack_[i];
      if (!g->IsEnabled() || !g->Shown()) continue;
      // A mask can hide its node's graphics, yet they remain raycast targets below.
      if (!mask || mask->showMaskGraphic) g->Populate(drawn_, box, ctx);
      if (g->raycastTarget && blocks) hits_.push_back({g, box, ctx.clipped, ctx.clip});
    }
    if (rectMask && rectMask->IsEnabled()) {
      // Done after the node's own graphics, so a rect mask clips its descendants and not itself.
      // Nested masks narrow the clip to their overlap.
      ctx.clip = ctx.clipped ? Intersect(ctx.clip, box) : box;
      ctx.clipped = true;
    }
  }
  groupStack_.resize(groupsFrom);
  graphicStack_.resize(graphicsFrom);
  const size_t childrenFrom = childStack_.size();
  childStack_.insert(childStack_.end(), t.Children().begin(), t.Children().end());
  const size_t childrenTo = childStack_.size();
  for (size_t i = childrenFrom; i < childrenTo; ++i)
    DrawNode(*childStack_[i], sorting, ctx, blocks, world);
  childStack_.resize(childrenFrom);
}

std::vector<Graphic*> UISystem::RaycastAll(const Vec2& p) const {
  std::vector<Graphic*> out;
  // Entries were added in drawing order, so reading them backwards gives the topmost first.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    if (!g || !g->IsActiveAndEnabled() || !g->Shown()) continue;
    if (!it->box.Contains(p)) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    out.push_back(g);
  }
  return out;
}

std::vector<UISystem::HitBox> UISystem::HitBoxes() const {
  std::vector<HitBox> out;
  for (const auto& hit : hits_) {
    Graphic* g = hit.graphic.Get();
    if (!g || !g->IsActiveAndEnabled() || !g->Shown()) continue;
    ui::Box box = hit.box;
    if (hit.clipped) {
      Vec2 lo = glm::max(box.min, hit.clip.min), hi = glm::min(box.Max(), hit.clip.Max());
      // Boxes that only touch the clip edge are left out as well: 0..10 against a clip of 10..20
      // gives lo = hi = 10.
      if (hi.x <= lo.x || hi.y <= lo.y) continue;
      box = {lo, hi - lo};
    }
    out.push_back({g, box});
  }
  return out;
}

Graphic* UISystem::RaycastTop(const Vec2& p) const {
  auto all = RaycastAll(p);
  return all.empty() ? nullptr : all.front();
}

PictureRef UISystem::PictureFor(const Sprite& sprite) {
  if (sprite.picture) return sprite.picture;
  if (sprite.path.empty()) return nullptr;
  auto it = pictures_.find(sprite.path);
  if (it != pictures_.end()) return it->second;
  PictureRef result;
  if (!Resources::IsSafeRelativePath(sprite.path)) {
    Log::Error("UI: picture path '" + sprite.path + "' must stay inside the assets folder");
  } else {
    std::string file = engine_.GetResources().AssetsPath() + "/" + sprite.path;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, which the copy below
    // relies on: 100 x 50 pixels are 20000 bytes.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
      Log::Error("UI: cannot read picture '" + file + "': " + stbi_failure_reason());
    } else {
      auto pic = std::make_shared<Picture>();
      pic->width = w;
      pic->height = h;
      pic->rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
      pic->id = Picture::NextId();
      pic->version = 1;
      stbi_image_free(data);
      result = pic;
    }
  }
  // Failures are stored too, as null, so a bad path is neither read nor logged again.
  pictures_[sprite.path] = result;
  return result;
}

}  // namespace pt
