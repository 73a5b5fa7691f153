// Contacts and triggers: which pairs touch after a step, and the enter, stay and exit hooks
// delivered to components.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

using physics::Proxy;
using physics::ProxyOf;
using physics::ToVec;

bool PhysicsWorld::PairWanted(const Collider& a, const Collider& b) const {
  if (!a.live_ || !b.live_) return false;
  if (a.body_ && a.body_ == b.body_) return false;
  if (a.appliedTrigger_ || b.appliedTrigger_)
    return a.body_ || b.body_ || a.IsController() || b.IsController();
  return (a.body_ && a.body_->Dynamic()) || (b.body_ && b.body_->Dynamic());
}

Vec3 PhysicsWorld::VelocityOf(const Collider& c) const {
  if (c.body_) return c.body_->stepVelocity_;
  if (auto* controller = dynamic_cast<const CharacterController*>(&c))
    return controller->Velocity();
  return Vec3(0);
}

void PhysicsWorld::CollectTouches() {
  points_.clear();
  nearNext_.clear();
  btCollisionDispatcher& dispatcher = bullet_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const Proxy* p0 = ProxyOf(m->getBody0());
    const Proxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1) continue;
    // The colliders of a point depend on its shape index only for bodies of several parts.
    Collider* lastC0 = nullptr;
    Collider* lastC1 = nullptr;
    bool lastWanted = false;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = p0->Part(pt.m_index0);
      Collider* c1 = p1->Part(pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0 != lastC0 || c1 != lastC1) {
        lastC0 = c0;
        lastC1 = c1;
        lastWanted = PairWanted(*c0, *c1);
      }
      if (!lastWanted) continue;
      const bool swap = c0->serial_ > c1->serial_;
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      const uint64_t key = (static_cast<uint64_t>(a->serial_) << 32) | b->serial_;
      const float d = pt.getDistance();
      if (d > 0) {
        // In reach but apart: the solver may already slow the pair down this step, so the
        // impact speed is the one seen now.
        if (!nearNext_.count(key)) {
          auto old = near_.find(key);
          nearNext_[key] = old != near_.end() ? old->second : VelocityOf(*a) - VelocityOf(*b);
        }
        continue;
      }
      Vec3 normal = ToVec(pt.m_normalWorldOnB);  // from body1 towards body0
      if (swap) normal = -normal;
      Vec3 point = (ToVec(pt.getPositionWorldOnA()) + ToVec(pt.getPositionWorldOnB())) * 0.5f;
      points_.push_back({key, a, b, point, normal, d, static_cast<uint32_t>(points_.size())});
    }
  }
  // By pair, and within a pair in Bullet's point order.
  std::sort(points_.begin(), points_.end(), [](const TouchPoint& x, const TouchPoint& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  current_.clear();
  size_t prev = 0;
  for (uint32_t i = 0; i < points_.size(); ++i) {
    const TouchPoint& p = points_[i];
    if (!current_.empty() && current_.back().key == p.key) {
      current_.back().count++;
      continue;
    }
    Touch t{p.key, p.a, p.b, p.a->appliedTrigger_ || p.b->appliedTrigger_, Vec3(0), i, 1};
    while (prev < previous_.size() && previous_[prev].key < p.key) ++prev;
    const bool continues = prev < previous_.size() && previous_[prev].key == p.key;
    if (continues) {
      // Still touching: the velocities at the start of this step.
      t.relativeVelocity = VelocityOf(*p.a) - VelocityOf(*p.b);
    } else if (auto n = near_.find(p.key); n != near_.end()) {
      t.relativeVelocity = n->second;
    } else {
      t.relativeVelocity = VelocityOf(*p.a) - VelocityOf(*p.b);
    }
    current_.push_back(t);
  }
  for (const Touch& t : current_) nearNext_.erase(t.key);
  std::swap(near_, nearNext_);
}

void PhysicsWorld::Deliver() {
  delivering_ = true;
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j >= current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      DeliverTouch(previous_[i++], Stage::Exit);
    } else if (i < previous_.size() && previous_[i].key == current_[j].key) {
      // A collider that became a trigger (or stopped being one) ends one kind of contact and
      // starts the other.
      if (previous_[i].trigger != current_[j].trigger) {
        DeliverTouch(previous_[i++], Stage::Exit);
        DeliverTouch(current_[j++], Stage::Enter);
      } else {
        ++i;
        DeliverTouch(current_[j++], Stage::Stay);
      }
    } else {
      DeliverTouch(current_[j++], Stage::Enter);
    }
  }
  delivering_ = false;
  std::erase_if(current_, [](const Touch& t) { return !t.a || !t.b; });
  std::swap(previous_, current_);
  current_.clear();
}

void PhysicsWorld::DeliverTouch(const Touch& t, Stage stage) {
  // Copies: a hook may forget a collider, which clears the entry.
  Collider* a = t.a;
  Collider* b = t.b;
  if (!a || !b) return;
  if (t.trigger) {
    SendTo(*a, *b, true, stage, nullptr);
    if (t.a && t.b) SendTo(*b, *a, true, stage, nullptr);
    return;
  }
  // Exits carry no contact points. Records are built only for sides that listen (most
  // ground and walls do not), into one reused record.
  const bool withPoints = stage != Stage::Exit;
  if (Listens(*a, kHookCollision)) {
    FillCollision(scratch_, t, true, withPoints);
    SendTo(*a, *b, false, stage, &scratch_);
  }
  if (!t.a || !t.b || !Listens(*b, kHookCollision)) return;
  FillCollision(scratch_, t, false, withPoints);
  SendTo(*b, *a, false, stage, &scratch_);
}

bool PhysicsWorld::Listens(const Collider& self, uint32_t mask) const {
  auto any = [mask](const GameObject& o) {
    for (const auto& comp : o.Components())
      if (comp->Type().hooks & mask) return true;
    return false;
  };
  const GameObject& own = self.GetGameObject();
  if (any(own)) return true;
  return self.body_ && &self.body_->GetGameObject() != &own && any(self.body_->GetGameObject());
}

void PhysicsWorld::FillCollision(Collision& c, const Touch& t, bool forA, bool withPoints) const {
  Collider* self = forA ? t.a : t.b;
  Collider* other = forA ? t.b : t.a;
  c.contacts.clear();
  c.collider = other;
  c.rigidbody = other->body_;
  c.gameObject = other->body_ ? &other->body_->GetGameObject() : &other->GetGameObject();
  c.transform = &c.gameObject->GetTransform();
  c.relativeVelocity = forA ? t.relativeVelocity : -t.relativeVelocity;
  if (withPoints)
    for (uint32_t i = t.first; i < t.first + t.count && i < points_.size(); ++i) {
      const TouchPoint& p = points_[i];
      if (p.key != t.key) break;
      c.contacts.push_back({p.point, forA ? p.normal : -p.normal, p.separation, self, other});
    }
}

void PhysicsWorld::SendTo(Collider& self, Collider& other, bool trigger, Stage stage,
                          const Collision* collision) {
  const uint32_t mask = trigger ? kHookTrigger : kHookCollision;
  auto send = [&](GameObject& target) {
    if (!target.IsAlive() || !target.ActiveInHierarchy()) return;
    for (size_t i = 0; i < target.Components().size(); ++i) {
      Component* comp = target.Components()[i].get();
      if (!comp->IsAlive() || !(comp->Type().hooks & mask)) continue;
      if (trigger) {
        if (stage == Stage::Enter)
          comp->OnTriggerEnter(other);
        else if (stage == Stage::Stay)
          comp->OnTriggerStay(other);
        else
          comp->OnTriggerExit(other);
      } else {
        if (stage == Stage::Enter)
          comp->OnCollisionEnter(*collision);
        else if (stage == Stage::Stay)
          comp->OnCollisionStay(*collision);
        else
          comp->OnCollisionExit(*collision);
      }
    }
  };
  GameObject& own = self.GetGameObject();
  Rigidbody* body = self.body_;
  send(own);
  if (body && body->world_ == this && &body->GetGameObject() != &own) send(body->GetGameObject());
}

void PhysicsWorld::DropTouchesOf(const Collider& c) {
  auto involves = [&c](const Touch& t) { return t.a == &c || t.b == &c; };
  if (delivering_) {
    for (auto* list : {&current_, &previous_})
      for (Touch& t : *list)
        if (involves(t)) t.a = t.b = nullptr;
    return;
  }
  // Its memory goes at the end of this frame, before the next step could report the exit,
  // so the other side hears of it now.
  std::vector<Touch> exits;
  for (const Touch& t : previous_)
    if (involves(t)) exits.push_back(t);
  std::erase_if(previous_, involves);
  if (exits.empty()) return;
  delivering_ = true;
  for (const Touch& t : exits) DeliverTouch(t, Stage::Exit);
  delivering_ = false;
  std::erase_if(previous_, [](const Touch& t) { return !t.a || !t.b; });
}

}  // namespace pt
