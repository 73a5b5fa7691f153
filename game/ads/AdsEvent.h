#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"

// A callback without arguments bound to a method of a component (or of any engine object). It
// is held by handle: once its target is destroyed it reads dead and is never called. Two
// handlers are the same when their target and method are.
class AdsEventHandler {
 public:
  AdsEventHandler() = default;
  template <class T>
  AdsEventHandler(T* target, void (T::*method)())
      : bound_(std::make_shared<BoundTo<T>>(target, method)), target_(target) {}

  bool operator==(const AdsEventHandler& other) const {
    return bound_ && other.bound_ && bound_->Same(*other.bound_);
  }
  bool Alive() const { return bound_ && target_; }
  // The target while it lives, else null.
  const pt::Object* Target() const { return target_.Get(); }
  void operator()() const {
    if (Alive()) bound_->Call();
  }

 private:
  struct Bound {
    virtual ~Bound() = default;
    virtual void Call() const = 0;
    virtual bool Same(const Bound& other) const = 0;
  };
  template <class T>
  struct BoundTo : Bound {
    BoundTo(T* t, void (T::*m)()) : target(t), method(m) {}
    void Call() const override { (target->*method)(); }
    bool Same(const Bound& other) const override {
      auto* o = dynamic_cast<const BoundTo*>(&other);
      return o && o->target == target && o->method == method;
    }
    T* target;
    void (T::*method)();
  };
  std::shared_ptr<const Bound> bound_;
  pt::Handle<pt::Object> target_;
};

// A multicast event of AdsEventHandlers, added and removed by (target, method).
class AdsEvent {
 public:
  // A handler that is already subscribed is not added a second time, so a screen that
  // subscribes before each show is paid once per close.
  AdsEvent& operator+=(const AdsEventHandler& handler);
  // Removes the handler if subscribed; from inside a call too.
  AdsEvent& operator-=(const AdsEventHandler& handler);
  // Calls the live subscribers in the order they subscribed. A subscriber may remove itself or
  // others while it runs (one removed before its turn is not called); one added meanwhile waits
  // for the next raise. Destroyed targets are dropped.
  void Invoke();
  bool HasSubscribers() const;
  size_t Count() const;
  const std::vector<AdsEventHandler>& Subscribers() const { return handlers_; }

 private:
  bool Contains(const AdsEventHandler& handler) const;
  std::vector<AdsEventHandler> handlers_;
};

// Subscribers are added in code (a copy of the manager starts without any); the dump lists their
// targets' paths.
template <>
struct pt::FieldTraits<AdsEvent> {
  static bool Read(const Json& j, AdsEvent&, LoadContext&, std::string& err) {
    if (j.is_null() || j.is_array()) return true;
    err = "expected a list (subscribers are added in code)";
    return false;
  }
  static Json Write(const AdsEvent& e, DumpContext& ctx) {
    Json out = Json::array();
    for (const auto& h : e.Subscribers()) {
      const pt::Object* target = h.Target();
      if (auto* c = dynamic_cast<const pt::Component*>(target))
        out.push_back(ctx.ObjectRef(&c->GetGameObject()));
      else if (auto* g = dynamic_cast<const pt::GameObject*>(target))
        out.push_back(ctx.ObjectRef(g));
    }
    return out;
  }
};
