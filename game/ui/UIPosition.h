#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

// Places one container of UI at a screen edge inside the safe area (and, upright, below a top
// banner): a plain transform around its parent's centre, or a rect on a canvas whose anchors
// say which edge it belongs to. It also records the safe area for the rest of the program.
class UIPosition : public pt::Component {
 public:
  enum class UIType { Plain = 0, Canvas = 1 };

  UIType CurrentUIType = UIType::Plain;
  float UIWidth = 480;  // the screen's short side in UI units
  float UIHight = 480;  // not used by the placement
  pt::Vec3 Offset{0};
  bool bannerAdapt = false;
  pt::Handle<pt::Transform> ContainerPlain;
  pt::Handle<pt::RectTransform> ContainerCanvas;
  bool isLandscapeLeft = false;  // not used by the placement
  float bannerHight = 0;         // top banner height in UI units, upright screens only

  static void Reflect(pt::TypeBuilder<UIPosition>& t);
  void Start() override;

  void SetPlain();
  void SetCanvas();
  void OnBannerShow();
  void OnBannerHide();

  // The local position each kind computes for a screen of `width` x `height` pixels and a safe
  // area `safeWidth` x `safeHeight` pixels (tests and the two setters).
  pt::Vec3 PlainPosition(float width, float height, float safeWidth, float safeHeight) const;
  pt::Vec3 CanvasPosition(float width, float height, float safeWidth, float safeHeight,
                          pt::Vec2 anchorMin, pt::Vec2 anchorMax) const;

 private:
  void Place();
  pt::Vec3 SetVec{0};
};
