/*
 * Turns a frame's mouse, fingers and queued script clicks into handler calls on UI objects.
 * Process refreshes the layout when needed, delivers the scripted clicks, then hands the pointers
 * to Route, which raycasts, updates the hover and runs the press, drag, release and scroll steps
 * in that order. What a pointer hovers and has pressed stays in pointers_ between frames, so that
 * a release can be matched with its press. The pointer-over queries raycast anew, while
 * HoveredObject reads the stored hover.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace pt {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  engine_.GetService<UISystem>();
  hook_ = engine_.AddPhaseHook(Phase::UIEvents, [this] { Process(); });
  engine_.GetService<InputScript>().SetHandler("click", [this](const nlohmann::json& line) {
    InputScript& script = engine_.GetService<InputScript>();
    const std::string path = line["click"].get<std::string>();
    GameObject* object = engine_.FindObject(path);
    if (!object) {
      script.ReportError("no object at \"" + path + "\" to click");
      return;
    }
    if (!FindHandler<IPointerClickHandler>(object) || !object->GetComponent<Selectable>()) {
      script.ReportError("\"" + path + "\" is not a UI button");
      return;
    }
    // Queued as a handle, not clicked here: delivery waits for Process, and the object may be gone
    // by then. Click repeats the checks for the same reason.
    scriptedClicks_.emplace_back(object);
  });
}

EventSystem::~EventSystem() {
  engine_.RemovePhaseHook(hook_);
  if (auto* script = engine_.FindService<InputScript>()) script->RemoveHandler("click");
}

// A snapshot of the pointer, so Route builds a new one after changing the press or drag. Deltas
// and click counts are left for the caller to fill in.
PointerEventData EventSystem::MakeData(int id, const Pointer& p) const {
  PointerEventData e;
  e.pointerId = id;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.dragging = p.dragging;
  e.pointerPress = p.press;
  e.pointerDrag = p.drag;
  e.pointerEnter = p.enter;
  return e;
}

bool EventSystem::NeedsLayout(const Input& input) const {
  if (!scriptedClicks_.empty() || !input.Touches().empty()) return true;
  if (input.GetMouseButton(0) || input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0))
    return true;
  for (const auto& [id, p] : pointers_)
    if (p.held || (id == kMouse && p.position != input.MousePosition())) return true;
  // A mouse not routed yet has no old position to compare with, so its first pass needs fresh
  // boxes. With touch support the mouse is not hit-tested and this does not apply.
  return !pointers_.count(kMouse) && !input.TouchSupported();
}

void EventSystem::Process() {
  UISystem& ui = engine_.GetService<UISystem>();
  Input& input = engine_.GetService<Input>();
  // The pointers need this frame's boxes only when something may press, drag or move: a
  // button or finger, a scripted click, a moved mouse, or canvases new since the last pass.
  // Otherwise the last pass's boxes, what the screen shows, serve, and the layout pass that
  // would cost as much as the frame's own is saved.
  if (NeedsLayout(input) || !ui.LaidOutSinceNewCanvases()) ui.Layout();

  // Scripted clicks first: they were read at the start of the frame.
  auto clicks = std::move(scriptedClicks_);
  // The list is taken over before any handler runs, so a click queued during delivery waits for
  // the next pass and does not disturb the loop.
  scriptedClicks_.clear();
  for (auto& h : clicks) {
    GameObject* o = h.Get();
    if (!o) continue;
    std::string why;
    if (!Click(*o, why)) Log::Error("Input script: cannot click \"" + o->Path() + "\": " + why);
  }

  // On a touch screen the fingers also drive mouse button 0; route them once, as fingers.
  if (!input.TouchSupported())
    Route(kMouse, input.MousePosition(), input.GetMouseButtonDown(0), input.GetMouseButton(0),
          input.GetMouseButtonUp(0), false);
  else if (pointers_.count(kMouse))
    Route(kMouse, input.MousePosition(), false, false, pointers_[kMouse].held, true);
  std::vector<int> seen;
  for (const Touch& t : input.Touches()) {
    if (t.fromMouse) continue;
    seen.push_back(t.fingerId);
    bool began = t.phase == TouchPhase::Began;
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    Route(t.fingerId, t.position, began, !ended, ended, false);
  }
  // Fingers that left without an end phase seen here.
  std::vector<int> gone;
  // Ids are collected first because Route erases finger entries, which would break this loop's
  // iterator.
  for (auto& [id, p] : pointers_)
    if (id != kMouse && std::find(seen.begin(), seen.end(), id) == seen.end()) gone.push_back(id);
  // A finger that was still held is released here, ending its drag, but with nothing under it no
  // click follows.
  for (int id : gone) Route(id, pointers_[id].position, false, false, pointers_[id].held, true);
}

// Moving from one child of a panel to another exits the first child and enters the second, while
// the panel hears nothing. Exits run from the child upwards, enters from the parent downwards.
void EventSystem::SetEnter(Pointer& p, GameObject* hit, PointerEventData& e) {
  GameObject* old = p.enter.Get();
  if (old == hit) return;
  // Leave the old chain up to the common ancestor, enter the new one below it.
  auto chain = [](GameObject* o) {
    std::vector<GameObject*> out;
    for (; o;
         o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr)
      out.push_back(o);
    return out;
  };
  std::vector<GameObject*> oldChain = chain(old), newChain = chain(hit);
  auto contains = [](const std::vector<GameObject*>& v, GameObject* o) {
    return std::find(v.begin(), v.end(), o) != v.end();
  };
  // Stored before the handlers run, so one that asks for the hovered object gets the new one.
  p.enter = hit;
  e.pointerEnter = p.enter;
  for (GameObject* o : oldChain)
    if (!contains(newChain, o))
      Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!contains(oldChain, *it))
      Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::Route(int id, const Vec2& position, bool downEdge, bool held, bool upEdge,
                        bool gone) {
  UISystem& ui = engine_.GetService<UISystem>();
  Pointer& p = pointers_[id];
  // A pointer's first sighting counts as no movement; otherwise it would seem to jump from (0, 0).
  Vec2 delta = p.present ? position - p.position : Vec2(0);
  p.position = position;
  p.present = true;
  Graphic* hitGraphic = gone ? nullptr : ui.RaycastTop(position);
  GameObject* hit = hitGraphic ? &hitGraphic->GetGameObject() : nullptr;
  PointerEventData e = MakeData(id, p);
  e.delta = delta;
  SetEnter(p, hit, e);

  if (downEdge) {
    p.pressPosition = position;
    p.dragging = false;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    e = MakeData(id, p);
    if (down)
      Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object with only a click handler still counts as pressed. Without this fallback, the drag
    // takeover below would find no press to cancel, and a drag begun on it could end in a click.
    p.press = down ? down : click;
    p.click = click;
    p.drag = FindHandler<IDragHandler>(hit);
    e = MakeData(id, p);
    if (p.drag)
      Execute<IInitializePotentialDragHandler>(
          p.drag.Get(),
          [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    p.held = true;
  }

  if (p.held && !downEdge) {
    // Measured from the press point, not from the last frame, so slow movement adds up: a press at
    // (100, 100) moved to (106, 108) is exactly 10 pixels away and starts the drag.
    if (p.drag && !p.dragging && glm::length(position - p.pressPosition) >= kDragThreshold) {
      p.dragging = true;
      // When the same object takes both press and drag, the press is kept, and a release over it
      // can still click.
      if (p.press && p.press.Get() != p.drag.Get()) {
        // The drag takes over: the pressed control is released without a click.
        e = MakeData(id, p);
        Execute<IPointerUpHandler>(p.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        p.press.Reset();
        p.click.Reset();
      }
      e = MakeData(id, p);
      e.delta = delta;
      Execute<IBeginDragHandler>(p.drag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    // Also reached in the frame the drag begins, so that frame's movement is delivered too. A
    // pointer at rest sends no drag.
    if (p.dragging && p.drag && delta != Vec2(0)) {
      e = MakeData(id, p);
      e.delta = delta;
      Execute<IDragHandler>(p.drag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }
  }

  // A press and a release in the same frame both get through, since held was set above. A release
  // with no press on record is ignored.
  if (upEdge && p.held) {
    e = MakeData(id, p);
    e.delta = delta;
    if (p.press)
      Execute<IPointerUpHandler>(p.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* releaseClick = FindHandler<IPointerClickHandler>(hit);
    // Compares the handlers found, not the objects hit: pressing a button's label and releasing on
    // its picture finds the same button and clicks.
    if (p.click && releaseClick == p.click.Get()) {
      e.clickCount = 1;
      Execute<IPointerClickHandler>(p.click.Get(),
                                    [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (p.dragging && p.drag)
      Execute<IEndDragHandler>(p.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    p.press.Reset();
    p.click.Reset();
    p.drag.Reset();
    p.dragging = false;
    p.held = false;
  }
  (void)held;

  if (id == kMouse) {
    Vec2 scroll = engine_.GetService<Input>().MouseScrollDelta();
    if (scroll != Vec2(0)) {
      e = MakeData(id, p);
      e.scrollDelta = scroll;
      Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit),
                              [&](IScrollHandler& h) { h.OnScroll(e); });
    }
  }

  if (id != kMouse && (upEdge || gone)) {
    PointerEventData leave = MakeData(id, p);
    SetEnter(p, nullptr, leave);
    // Comes last because p refers to this entry. Removing it lets a later touch with the same id
    // start afresh; the mouse keeps its entry.
    pointers_.erase(id);
  }
}

// No raycast is made, so a control covered by another can still be clicked, and the state of the
// real pointers is not touched.
bool EventSystem::Click(GameObject& object, std::string& why) {
  if (!object.ActiveInHierarchy()) {
    why = "it is not active";
    return false;
  }
  Selectable* s = object.GetComponent<Selectable>();
  if (!s || !FindHandler<IPointerClickHandler>(&object)) {
    why = "it is not a UI button";
    return false;
  }
  if (!s->IsInteractable()) {
    why = "it is not interactable";
    return false;
  }
  PointerEventData e;
  e.pointerId = -2;
  e.pointerPress = &object;
  e.eligibleForClick = true;
  e.clickCount = 1;
  Execute<IPointerDownHandler>(&object, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  Execute<IPointerUpHandler>(&object, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  Execute<IPointerClickHandler>(&object, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  return true;
}

GameObject* EventSystem::HoveredObject(int pointerId) const {
  // Uses find, since indexing would add an entry for an unknown pointer.
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.enter.Get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  UISystem* ui = engine_.FindService<UISystem>();
  Input* input = engine_.FindService<Input>();
  if (!ui || !input) return false;
  // Tests the current position against the boxes of the last layout, so the answer can differ from
  // the stored hover.
  if (pointerId == kMouse) return ui->RaycastTop(input->MousePosition()) != nullptr;
  for (const Touch& t : input->Touches())
    if (t.fingerId == pointerId) return ui->RaycastTop(t.position) != nullptr;
  return false;
}

bool EventSystem::IsPointerOverUI() const {
  Input* input = engine_.FindService<Input>();
  if (!input) return false;
  if (IsPointerOverGameObject(kMouse)) return true;
  for (const Touch& t : input->Touches())
    if (IsPointerOverGameObject(t.fingerId)) return true;
  return false;
}

}  // namespace pt
