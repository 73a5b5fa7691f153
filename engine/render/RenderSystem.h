#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/image/Picture.h"
#include "engine/render/RendererGrid.h"

namespace pt {

class Renderer;
class Camera;
class Light;
class LightBeam;
class ParticleSystem;
class TextMesh;
class ContactShadow;
class Window;
class GlRenderer;

struct WindowOptions {
  std::string title = "Pawtown";
  int width = 1280, height = 720;  // in screen points; high-DPI screens get more pixels
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  int msaa = 4;  // samples; 0 or 1 for none
  // Asks for OpenGL ES 3.0 first, as a phone has it (desktop GL 3.3 core is the fallback).
  bool preferGles = false;
};

// Counts of the last drawn frame, for tests and benchmarks.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int triangles = 0;
  int particles = 0;
};

// The render service: keeps the scene's renderers, cameras and lights, works out renderer
// visibility per camera every frame (headless too) and, once a window is open, draws each
// frame with the 2D layer on top and presents it.
class RenderSystem : public Service {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // Opens the window and its GL context (SDL_VIDEODRIVER=offscreen works without a display).
  // Registers the window's fullscreen toggle and resize with the input service.
  bool OpenWindow(const WindowOptions& options, std::string& error);
  bool HasWindow() const { return window_ != nullptr; }
  void CloseWindow();
  void ToggleFullscreen();
  // Draws the frame into the frame buffer (done in the render phase when a window is open).
  void RenderFrame();
  // Shows the drawn frame (done after RenderFrame in the render phase unless turned off).
  void Present();
  void SetAutoPresent(bool on) { autoPresent_ = on; }
  // The last drawn frame as a picture / a file: JPEG for a ".jpg" or ".jpeg" name, else PNG.
  // False with `error` without a window.
  bool ReadFrame(Picture& out, std::string& error);
  bool SaveScreenshot(const std::string& path, std::string& error);
  static constexpr int kScreenshotJpegQuality = 90;
  const RenderStats& Stats() const { return stats_; }
  // The GL renderer's description ("llvmpipe ..."), empty without a window.
  std::string DeviceName() const;
  // Whether the open window's context is OpenGL ES (false without a window).
  bool IsGles() const;
  bool IsFullscreen() const;
  // The window's own size in screen points (smaller than the drawable on high-DPI screens).
  void WindowSize(int& width, int& height) const;

  // Visibility pass (the engine runs it in the visibility phase): each camera's view is
  // culled against the grid of live renderers; what entered or left every view hears it.
  void UpdateVisibility();
  // The live renderers on layers in `mask` whose bounds meet `frustum` (a camera's view, the
  // sun's shadow volume), from the grid.
  void RenderersIn(const Frustum& frustum, uint32_t mask, std::vector<Renderer*>& out);
  // How many renderers are live (active and enabled), and how many were visible last pass.
  size_t LiveRendererCount() const { return grid_.Size(); }
  size_t VisibleRendererCount() const { return visible_.size(); }

  // The enabled, active camera tagged "MainCamera" (lowest depth first), or null.
  Camera* MainCamera() const;
  // Active and enabled cameras by depth, lowest first.
  std::vector<Camera*> ActiveCameras() const;

  // Registration, from the components' creation hooks. Destroyed entries drop out by themselves.
  void AddRenderer(Renderer* r);
  void AddCamera(Camera* c);
  void AddLight(Light* l);
  void AddBeam(LightBeam* b);
  void AddParticles(ParticleSystem* p);
  void AddText(TextMesh* t);
  void AddContactShadow(ContactShadow* s);
  // From renderers: joining or leaving the live set, and bounds changed in place.
  void SetRendererLive(Renderer& r, bool live);
  void RendererChanged(Renderer& r);

  // Live registered components (pruning the dead; inactive and disabled ones too).
  std::vector<Renderer*> Renderers();
  std::vector<Light*> Lights();
  std::vector<LightBeam*> Beams();
  std::vector<ParticleSystem*> ParticleSystems();
  std::vector<TextMesh*> Texts();
  std::vector<ContactShadow*> ContactShadows();

 private:
  template <class T>
  static std::vector<T*> Live(std::vector<Handle<T>>& list);
  // Moves the grid entries of renderers whose transforms changed since the last call.
  void ApplyChanges();
  void DropVisible(Renderer& r);  // out of the list of visible renderers

  Engine& engine_;
  std::vector<Handle<Renderer>> renderers_;
  std::vector<Handle<Camera>> cameras_;
  std::vector<Handle<Light>> lights_;
  std::vector<Handle<LightBeam>> beams_;
  std::vector<Handle<ParticleSystem>> particles_;
  std::vector<Handle<TextMesh>> texts_;
  std::vector<Handle<ContactShadow>> contactShadows_;
  RendererGrid grid_;
  int changeChannel_ = -1;
  std::vector<Transform*> changed_;
  std::vector<Renderer*> visible_;                     // seen by some camera in the last pass
  std::vector<Handle<Renderer>> leftLive_;             // were visible when they stopped being live
  std::vector<RendererGrid::View> views_, lastViews_;  // the cameras' views, this pass and last
  std::vector<std::pair<const Camera*, uint32_t>> lastCameras_;  // and their masks, last pass
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> gl_;
  RenderStats stats_;
  bool autoPresent_ = true;
  int visibilityHook_ = 0;
  int renderHook_ = 0;
  int keepScreenOn_ = -1;  // what the window was last told: -1 not yet, 0 may sleep, 1 stays on
};

}  // namespace pt
