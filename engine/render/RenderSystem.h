#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/image/Picture.h"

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
  // The last drawn frame as a picture / a PNG file. False with `error` without a window.
  bool ReadFrame(Picture& out, std::string& error);
  bool SaveScreenshot(const std::string& pngPath, std::string& error);
  const RenderStats& Stats() const { return stats_; }
  // The GL renderer's description ("llvmpipe ..."), empty without a window.
  std::string DeviceName() const;
  // Whether the open window's context is OpenGL ES (false without a window).
  bool IsGles() const;
  bool IsFullscreen() const;
  // The window's own size in screen points (smaller than the drawable on high-DPI screens).
  void WindowSize(int& width, int& height) const;

  // Visibility pass (the engine runs it in the visibility phase).
  void UpdateVisibility();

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

  // Live registered components (pruning the dead).
  std::vector<Renderer*> Renderers();
  std::vector<Light*> Lights();
  std::vector<LightBeam*> Beams();
  std::vector<ParticleSystem*> ParticleSystems();
  std::vector<TextMesh*> Texts();
  std::vector<ContactShadow*> ContactShadows();

 private:
  template <class T>
  static std::vector<T*> Live(std::vector<Handle<T>>& list);

  Engine& engine_;
  std::vector<Handle<Renderer>> renderers_;
  std::vector<Handle<Camera>> cameras_;
  std::vector<Handle<Light>> lights_;
  std::vector<Handle<LightBeam>> beams_;
  std::vector<Handle<ParticleSystem>> particles_;
  std::vector<Handle<TextMesh>> texts_;
  std::vector<Handle<ContactShadow>> contactShadows_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> gl_;
  RenderStats stats_;
  bool autoPresent_ = true;
  int visibilityHook_ = 0;
  int renderHook_ = 0;
  int keepScreenOn_ = -1;  // what the window was last told: -1 not yet, 0 may sleep, 1 stays on
};

}  // namespace pt
