#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/image/Picture.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIMath.h"

namespace pt {

class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class RectTransform;
struct TypeInfo;
class IUILayoutElement;
class Transform;
struct Sprite;
struct UIDrawContext;

// Lays out and draws every canvas. In the UILayout phase (headless too) it fits screen-space
// canvases to the screen through their scalers, runs the layout elements top-down, and submits
// the drawing to Draw2D right away, canvas by canvas: world-space canvases first, then
// screen-space-camera ones, then overlays, each group by sorting order (then creation order).
// Items drawn last are on top, and that order is also what pointer hits use.
class UISystem : public Service {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem() override;

  // Canvases announce themselves when enabled (again).
  void AddCanvas(Canvas* canvas);

  // A full layout pass now, without drawing (tests, and code that reads rects at once).
  void Layout();

  // False from a canvas's arrival (or return) until the next pass.
  bool LaidOutSinceNewCanvases() const { return !canvasesAdded_; }

  // What the last pass drew, in drawing order.
  const UIDrawList& Drawn() const { return drawn_; }

  // Raycast targets under a screen point, topmost first. Hidden, inactive and non-blocking
  // (canvas group) widgets are not hit; neither is anything outside its mask's clip box.
  std::vector<Graphic*> RaycastAll(const Vec2& screenPoint) const;
  Graphic* RaycastTop(const Vec2& screenPoint) const;
  // Everything a pointer could hit after the last pass, bottom first: each shown raycast
  // target with its screen box, cut to its mask's clip box (and left out when clipped away).
  struct HitBox {
    Graphic* graphic = nullptr;
    ui::Box box;
  };
  std::vector<HitBox> HitBoxes() const;

  // Decoded pictures of path sprites, cached by path (an error once per bad path).
  PictureRef PictureFor(const Sprite& sprite);

  // How world-space canvases reach the screen: maps a world point to screen pixels (y up);
  // false when behind the camera. Without one, a world-space canvas is projected by its
  // `worldCamera`, else by the main camera; with no camera it is laid out but not drawn. Its
  // widgets are drawn as screen boxes over the 3D scene (bars that face the camera).
  void SetWorldToScreen(std::function<bool(const Vec3&, Vec2&)> project) {
    worldToScreen_ = std::move(project);
  }

  Engine& GetEngine() const { return engine_; }

 private:
  struct HitEntry {
    Handle<Graphic> graphic;
    ui::Box box;
    bool clipped = false;
    ui::Box clip;
  };
  // What a component type takes part in, found once per type.
  struct Kinds {
    bool layout = false, graphic = false, canvas = false, group = false, rectMask = false,
         mask = false, rect = false;
  };
  // The reference holds until the next call.
  const Kinds& KindsOf(const Component& c);
  void Rebuild(bool finalPass);
  void LayoutNode(Transform& t, bool finalPass);
  void DrawNode(Transform& t, Canvas* sorting, UIDrawContext ctx, bool blocks, bool world);
  bool ScreenBoxOf(Transform& t, RectTransform* rt, bool world, ui::Box& out, float& scale) const;
  std::function<bool(const Vec3&, Vec2&)> ProjectorFor(Canvas& canvas) const;

  Engine& engine_;
  int layoutHook_ = 0;
  std::vector<Handle<Canvas>> canvases_;
  bool canvasesAdded_ = false;
  UIDrawList drawn_;
  std::vector<HitEntry> hits_;
  std::map<std::string, PictureRef> pictures_;
  std::unordered_map<const TypeInfo*, Kinds> kinds_;
  // The last types asked about, by their address: most nodes hit here and skip the map.
  struct KindsSlot {
    const TypeInfo* type = nullptr;
    Kinds kinds;
  };
  std::array<KindsSlot, 64> kindsCache_{};
  // Scratch stacks of the walks (a node's part sits above its parent's and is dropped when
  // the node is done), so a pass allocates nothing once they have grown.
  std::vector<Transform*> childStack_;
  std::vector<IUILayoutElement*> layoutStack_;
  std::vector<CanvasGroup*> groupStack_;
  std::vector<Graphic*> graphicStack_;
  std::function<bool(const Vec3&, Vec2&)> worldToScreen_;
  std::function<bool(const Vec3&, Vec2&)> project_;  // the canvas being drawn
};

}  // namespace pt
