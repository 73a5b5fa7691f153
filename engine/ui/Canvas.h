#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pt {

template <class T>
class TypeBuilder;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A surface the UI below it is drawn on. A root canvas in a screen-space mode covers the
// screen: its rect is the screen divided by the scale factor and its transform maps UI units to
// screen pixels (y up), so under it world space is screen space. A world-space canvas keeps
// the rect and transform the scene gives it. A nested canvas joins its root's surface unless
// it overrides the sorting.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  Handle<Component> worldCamera;  // the camera of the screen-space-camera and world modes
  float planeDistance = 100;

  static void Reflect(TypeBuilder<Canvas>& t);
  void OnEnable() override;

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The canvas that orders this one's drawing: itself when root or overriding the sorting.
  Canvas* SortingCanvas();
  int EffectiveSortingOrder();
  RenderMode EffectiveRenderMode();
  // Pixels per UI unit, set by the canvas scaler (1 without one).
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  RectTransform* Rect() const;

  // Sizes and places a root screen-space canvas on a screen of `width` x `height` pixels.
  void FitScreen(int width, int height);

 private:
  float scaleFactor_ = 1;
};

}  // namespace pt
