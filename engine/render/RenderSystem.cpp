/*
 * Drives visibility and drawing from two engine phase hooks. Components register themselves as
 * handles, while renderers that are active and enabled also sit in a grid; moved transforms are
 * fed into that grid before it is asked anything. The visibility pass compares the cameras' views
 * with those of the last pass, updates the list of visible renderers and then tells the objects
 * what changed. The render phase does nothing until OpenWindow has made both a window and a GL
 * renderer, so visibility works without them.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/HandleList.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PointerPicker.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"

namespace pt {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
  // Presses on colliders in the world reach their objects whenever there is a scene to see.
  engine_.GetService<PointerPicker>();
  changeChannel_ = engine_.AddChangeChannel();
  visibilityHook_ = engine_.AddPhaseHook(Phase::Visibility, [this] { UpdateVisibility(); });
  renderHook_ = engine_.AddPhaseHook(Phase::Render, [this] {
    if (!window_) return;
    // A sleep timeout of -1 keeps the screen on while the game runs.
    int keepOn = engine_.App().SleepTimeout() == -1 ? 1 : 0;
    // The window is told just when the answer changes; the initial -1 matches neither 0 nor 1, so
    // the first frame tells it.
    if (keepOn != keepScreenOn_) {
      Window::KeepScreenOn(keepOn == 1);
      keepScreenOn_ = keepOn;
    }
    RenderFrame();
    if (autoPresent_) Present();
  });
}

// Both hooks capture `this`, so they have to go before the object does.
RenderSystem::~RenderSystem() {
  engine_.RemovePhaseHook(visibilityHook_);
  engine_.RemovePhaseHook(renderHook_);
  CloseWindow();
}

// Returns the living items and closes the gaps in `list` in the same walk, keeping the order. With
// [A, dead, C], C moves to index 1 and the list is cut to two entries.
template <class T>
std::vector<T*> RenderSystem::Live(std::vector<Handle<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  size_t keep = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (T* item = list[i].Get()) {
      out.push_back(item);
      if (keep != i) list[keep] = list[i];
      ++keep;
    }
  }
  list.resize(keep);
  return out;
}

void RenderSystem::AddRenderer(Renderer* r) {
  AppendPruned(renderers_, r);
}
void RenderSystem::AddCamera(Camera* c) {
  AppendPruned(cameras_, c);
}
void RenderSystem::AddLight(Light* l) {
  AppendPruned(lights_, l);
}
void RenderSystem::AddBeam(LightBeam* b) {
  AppendPruned(beams_, b);
}
void RenderSystem::AddParticles(ParticleSystem* p) {
  AppendPruned(particles_, p);
}
void RenderSystem::AddText(TextMesh* t) {
  AppendPruned(texts_, t);
}
void RenderSystem::AddContactShadow(ContactShadow* s) {
  AppendPruned(contactShadows_, s);
}

std::vector<Renderer*> RenderSystem::Renderers() {
  return Live(renderers_);
}
std::vector<Light*> RenderSystem::Lights() {
  return Live(lights_);
}
std::vector<LightBeam*> RenderSystem::Beams() {
  return Live(beams_);
}
std::vector<ParticleSystem*> RenderSystem::ParticleSystems() {
  return Live(particles_);
}
std::vector<TextMesh*> RenderSystem::Texts() {
  return Live(texts_);
}
std::vector<ContactShadow*> RenderSystem::ContactShadows() {
  return Live(contactShadows_);
}

// The stable sort keeps cameras of equal depth in registration order, so MainCamera picks the same
// one each time. Dead handles are skipped but not removed, as this method is const.
std::vector<Camera*> RenderSystem::ActiveCameras() const {
  std::vector<Camera*> out;
  for (const auto& h : cameras_)
    if (Camera* c = h.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* RenderSystem::MainCamera() const {
  for (Camera* c : ActiveCameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

namespace {
uint32_t LayerBit(const GameObject& go) {
  // Masking with 31 keeps the shift within 32 bits; layer 33 would share bit 1 with layer 1.
  return 1u << (go.Layer() & 31);
}
}  // namespace

// Joining starts watching the transform, so later moves reach ApplyChanges, and enters the
// renderer in the grid with its present bounds. On leaving, `visible_` stays true on purpose: it
// is how the next pass knows that OnBecameInvisible is still owed.
void RenderSystem::SetRendererLive(Renderer& r, bool live) {
  if (live) {
    r.GetTransform().Watch(changeChannel_);
    grid_.Insert(r, r.WorldBounds(), LayerBit(r.GetGameObject()));
    return;
  }
  grid_.Remove(r);
  if (r.visibleSlot_ >= 0) {
    // Out of the list at once (its memory may go before the next pass); the next pass tells.
    DropVisible(r);
    leftLive_.emplace_back(&r);
  }
}

// Removes in constant time by moving the last renderer into the free place, so the list has no
// fixed order. `r` must be in the list. Its slot is cleared last because `r` may itself be the
// last one, and the line that updates `last` would otherwise overwrite the -1.
void RenderSystem::DropVisible(Renderer& r) {
  Renderer* last = visible_.back();
  visible_[r.visibleSlot_] = last;
  last->visibleSlot_ = r.visibleSlot_;
  visible_.pop_back();
  r.visibleSlot_ = -1;
}

void RenderSystem::RendererChanged(Renderer& r) {
  grid_.Update(r, r.WorldBounds(), LayerBit(r.GetGameObject()));
}

// Brings the grid up to date with transforms moved since the last call. It has to run before each
// grid query, or renderers would be culled at their old places.
void RenderSystem::ApplyChanges() {
  engine_.TakeChanged(changeChannel_, changed_);
  for (Transform* t : changed_) {
    if (!t->IsAlive()) continue;
    GameObject& go = t->GetGameObject();
    for (const auto& c : go.Components())
      if (c->Type().hooks & kHookActiveState)
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->gridSlot_ >= 0)
          grid_.Update(*r, r->WorldBounds(), LayerBit(go));
  }
}

// Appends to `out` without clearing it, so a caller can gather several frusta but may then get the
// same renderer twice.
void RenderSystem::RenderersIn(const Frustum& frustum, uint32_t mask, std::vector<Renderer*>& out) {
  ApplyChanges();
  grid_.Query(frustum, mask, [&](Renderer& r) { out.push_back(&r); });
}

void RenderSystem::UpdateVisibility() {
  ApplyChanges();
  // From one pass to the next only what may have changed is looked at: renderers near a view's
  // edge, in parts of the grid that entered or left a view, and those that moved or came.
  views_.clear();
  std::vector<std::pair<const Camera*, uint32_t>> cameras;
  for (Camera* c : ActiveCameras()) {
    views_.push_back({c->ViewFrustum(), static_cast<uint32_t>(c->cullingMask)});
    cameras.emplace_back(c, views_.back().mask);
  }
  // Cameras are compared by address, mask and order. The stored pointers serve for comparison here
  // and are not followed, so a camera destroyed since the last pass does no harm.
  const bool otherCameras = cameras != lastCameras_;
  lastCameras_.swap(cameras);
  // `still` means the same cameras with the same masks and all six planes exactly equal; a camera
  // that moves by the slightest amount clears it.
  bool still = !otherCameras && views_.size() == lastViews_.size();
  for (size_t i = 0; still && i < views_.size(); ++i)
    for (int p = 0; p < 6; ++p)
      still = still && views_[i].frustum.planes[p] == lastViews_[i].frustum.planes[p];
  lastViews_ = views_;

  // Work out every change first, then tell the objects: a hook may create or destroy things.
  std::vector<std::pair<Handle<Renderer>, bool>> changes;
  grid_.Revisit(views_, otherCameras, still, [&](Renderer& r, bool seen) {
    if (seen) {
      // The slot and the flag are tested apart because they can differ: a renderer switched off
      // and on again between passes has lost its slot but still has `visible_` set. It gets a new
      // slot and no message, since nothing changed for its object.
      if (r.visibleSlot_ < 0) {
        r.visibleSlot_ = static_cast<int32_t>(visible_.size());
        visible_.push_back(&r);
      }
      if (!r.visible_) {
        r.visible_ = true;
        changes.emplace_back(&r, true);
      }
      return;
    }
    if (r.visibleSlot_ >= 0) DropVisible(r);
    if (r.visible_) {
      r.visible_ = false;
      changes.emplace_back(&r, false);
    }
  });
  // Renderers that stopped being live while visible (and did not come back in view).
  for (auto& handle : leftLive_)
    if (Renderer* r = handle.Get(); r && r->visible_ && r->visibleSlot_ < 0) {
      r->visible_ = false;
      changes.emplace_back(r, false);
    }
  leftLive_.clear();
  for (auto& [handle, visible] : changes) {
    Renderer* r = handle.Get();
    // Objects switched off hear nothing; they are told again once back in view.
    if (!r || !r->GetGameObject().ActiveInHierarchy()) continue;
    // Targets are gathered as handles first, because a hook may add or remove components, which
    // would upset a walk over the live list. Each handle is checked again just before its call.
    std::vector<Handle<Component>> targets;
    for (const auto& c : r->GetGameObject().Components())
      if (c->IsAlive() && (c->Type().hooks & kHookVisibility)) targets.emplace_back(c.get());
    for (auto& t : targets) {
      Component* c = t.Get();
      if (!c) continue;
      if (visible)
        c->OnBecameVisible();
      else
        c->OnBecameInvisible();
    }
  }
}

// On failure `error` says why and no window is left behind, so the call can be tried again. The
// window must come first, as the GL renderer needs its context.
bool RenderSystem::OpenWindow(const WindowOptions& options, std::string& error) {
  if (window_) {
    error = "the window is already open";
    return false;
  }
  window_ = Window::Open(options, error);
  if (!window_) return false;
  gl_ = GlRenderer::Create(window_->IsGles(), window_->Samples(), error);
  if (!gl_) {
    window_.reset();
    return false;
  }
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  engine_.App().SetScreenSize(w, h);
  WindowCallbacks callbacks;
  callbacks.toggleFullscreen = [this] { ToggleFullscreen(); };
  // The size passed in is ignored in favour of the drawable size in pixels, which is what the
  // screen size is set from at opening too. A size of zero is skipped, leaving the last usable
  // one.
  callbacks.resized = [this](int, int) {
    if (!window_) return;
    int pw = 0, ph = 0;
    window_->DrawableSize(pw, ph);
    if (pw > 0 && ph > 0) engine_.App().SetScreenSize(pw, ph);
  };
  engine_.GetService<Input>().SetWindowCallbacks(std::move(callbacks));
  Log::Info("Renderer: " + gl_->DeviceName() + ", " + std::to_string(w) + "x" + std::to_string(h));
  return true;
}

// Does nothing when no window is open, so repeated calls and the destructor are fine. The input
// callbacks are emptied first because they capture `this`; the GL renderer then goes before the
// window that holds its context.
void RenderSystem::CloseWindow() {
  if (!window_) return;
  if (Input* input = engine_.FindService<Input>()) input->SetWindowCallbacks({});
  gl_.reset();
  window_.reset();
  // Forgets what the old window was told, so the next one is told afresh.
  keepScreenOn_ = -1;
}

void RenderSystem::ToggleFullscreen() {
  if (window_) window_->ToggleFullscreen();
}

void RenderSystem::RenderFrame() {
  if (!window_ || !gl_) return;
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  gl_->Render(engine_, *this, w, h, stats_);
}

void RenderSystem::Present() {
  if (window_) window_->Swap();
}

bool RenderSystem::ReadFrame(Picture& out, std::string& error) {
  if (!gl_) {
    error = "no frame to read: no window is open (headless run)";
    return false;
  }
  if (!gl_->ReadFrame(out)) {
    error = "no frame has been drawn yet";
    return false;
  }
  return true;
}

// The name's ending chooses the format regardless of case, so "shot.JPG" is a JPEG and a name with
// no ending is written as PNG. A failed read keeps its reason, with the path put in front.
bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) {
  Picture picture;
  if (!ReadFrame(picture, error)) {
    error = "screenshot '" + path + "': " + error;
    return false;
  }
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".jpg" || ext == ".jpeg")
    return image::SaveJpeg(picture, path, kScreenshotJpegQuality, error);
  return image::SavePng(picture, path, error);
}

bool RenderSystem::IsGles() const {
  return window_ && window_->IsGles();
}

bool RenderSystem::IsFullscreen() const {
  return window_ && window_->IsFullscreen();
}

// Gives 0 by 0 without a window, so callers must not divide by the result unchecked.
void RenderSystem::WindowSize(int& width, int& height) const {
  width = height = 0;
  if (window_) window_->Size(width, height);
}

std::string RenderSystem::DeviceName() const {
  return gl_ ? gl_->DeviceName() : std::string();
}

}  // namespace pt
