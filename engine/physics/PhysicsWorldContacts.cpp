// Physics world: material combination at contact points, contact episodes and the begin events.
#include <algorithm>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/Scratch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine::physics_detail {

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  int ma = a->getUserIndex2(), mb = b->getUserIndex2();
  if (ma < 0 || mb < 0) return a->getFriction() * b->getFriction();
  return PhysicsMaterial::Combine(a->getFriction(), static_cast<PhysicsMaterialCombine>(ma & 0xff), b->getFriction(),
                                  static_cast<PhysicsMaterialCombine>(mb & 0xff));
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  int ma = a->getUserIndex2(), mb = b->getUserIndex2();
  if (ma < 0 || mb < 0) return a->getRestitution() * b->getRestitution();
  return PhysicsMaterial::Combine(a->getRestitution(), static_cast<PhysicsMaterialCombine>(ma >> 8),
                                  b->getRestitution(), static_cast<PhysicsMaterialCombine>(mb >> 8));
}

// Bodies whose colliders have different materials: per child, when a contact point is made.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
  Actor* a = ActorOf(w0->getCollisionObject());
  Actor* b = ActorOf(w1->getCollisionObject());
  if (!a || !b) return false;
  float fa, ra, fb, rb;
  uint8_t fca, bca, fcb, bcb;
  MaterialOf(PhysicsWorld::ColliderOf(a, index0), fa, ra, fca, bca);
  MaterialOf(PhysicsWorld::ColliderOf(b, index1), fb, rb, fcb, bcb);
  cp.m_combinedFriction = PhysicsMaterial::Combine(fa, static_cast<PhysicsMaterialCombine>(fca), fb,
                                                   static_cast<PhysicsMaterialCombine>(fcb));
  cp.m_combinedRestitution = PhysicsMaterial::Combine(ra, static_cast<PhysicsMaterialCombine>(bca), rb,
                                                      static_cast<PhysicsMaterialCombine>(bcb));
  return true;
}

namespace {

// Where a collision object keeps its user pointer (for fetching it ahead; getUserPointer reads it).
struct UserPointerField : btCollisionObject {
  static constexpr void* btCollisionObject::*kMember = &UserPointerField::m_userObjectPointer;
};

size_t HashKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  return static_cast<size_t>(k);
}

}  // namespace

// ------------------------------------------------------------------ contacts

ColliderRecord* PhysicsWorld::ColliderOf(const Actor* a, int childIndex) {
  if (!a) return nullptr;
  if (a->kind != ActorKind::Body) return a->collider;
  const BodyRecord* b = a->body;
  if (!b) return nullptr;
  if (!b->useCompound) return b->firstChild;
  if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
  return b->children[childIndex];
}

void PhysicsWorld::RehashPairs(size_t capacity) {
  std::vector<PairSlot> old;
  old.swap(pairs_);
  pairs_.assign(capacity, PairSlot{});
  pairCount_ = 0;
  for (const PairSlot& s : old)
    if (s.key && s.stamp + 1 >= stepCount_) {
      PairSlot* n = FindPair(s.key, true);
      n->stamp = s.stamp;
    }
}

// Rebuilds the table from the pairs still live, sized for them: pairs that parted and colliders
// that are gone drop out, so the table follows the live pairs instead of every pair ever seen.
void PhysicsWorld::CompactPairs() {
  size_t live = 0;
  for (const PairSlot& s : pairs_)
    if (s.key && s.stamp + 1 >= stepCount_) ++live;
  size_t cap = kMinPairCapacity;
  while (cap < (live + 1) * 4) cap *= 2;
  RehashPairs(cap);
}

PhysicsWorld::PairSlot* PhysicsWorld::FindPair(uint64_t key, bool insert) {
  if (insert && (pairCount_ + 1) * 2 > pairs_.size()) CompactPairs();
  size_t mask = pairs_.size() - 1;
  for (size_t i = HashKey(key) & mask;; i = (i + 1) & mask) {
    PairSlot& s = pairs_[i];
    if (s.key == key) return &s;
    if (s.key == 0) {
      if (!insert) return nullptr;
      s.key = key;
      s.stamp = 0;
      ++pairCount_;
      return &s;
    }
  }
}

namespace {
bool IsCompound(const Actor* a) { return a->kind == ActorKind::Body && a->body && a->body->useCompound; }
// Id of the collider of an actor without a compound shape, from the record it lives in.
uint32_t OnlyId(const Actor* a, const ColliderRecord* c) {
  return a->kind == ActorKind::Body ? a->body->firstChildId : c->id;
}
}  // namespace

btVector3 PointVelocity(const Actor* a, const btVector3& p) {
  if (!a || a->kind != ActorKind::Body || !a->body || !a->body->body) return btVector3(0, 0, 0);
  const BodyRecord* b = a->body;
  const btRigidBody* body = b->body.get();
  btVector3 r = p - body->getCenterOfMassPosition();
  if (b->kinematic) return body->getLinearVelocity() + body->getAngularVelocity().cross(r);
  return b->preLin + b->preAng.cross(r);
}

void Deliver(const PendingContact& e, bool flip) {
  const Ref<Collider>& selfRef = flip ? e.c1 : e.c0;
  const Ref<Collider>& otherRef = flip ? e.c0 : e.c1;
  Collider* self = selfRef.get();
  Collider* other = otherRef.get();
  if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
  static Scratch<Ref<Component>> scratch;
  ScratchLease<Ref<Component>> lease(scratch);
  std::vector<Ref<Component>>& receivers = *lease;
  SceneObject* so = self->sceneObject();
  for (size_t i = 0; i < so->componentCount(); ++i) receivers.emplace_back(so->componentAt(i));
  RigidBody* body = self->attachedRigidbody();
  if (body && body->sceneObject() != so) {
    SceneObject* bo = body->sceneObject();
    for (size_t i = 0; i < bo->componentCount(); ++i) receivers.emplace_back(bo->componentAt(i));
  }
  for (const Ref<Component>& r : receivers) {
    Component* comp = r.get();
    if (!comp || !comp->isActiveAndEnabled()) continue;
    self = selfRef.get();
    other = otherRef.get();
    if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
    if (e.trigger) {
      comp->OnTriggerBegin(other);
    } else {
      Collision c;
      c.collider = other;
      c.rigidBody = other->attachedRigidbody();
      c.sceneObject = other->sceneObject();
      c.transform = other->transform();
      c.relativeVelocity = flip ? -e.relVel0 : e.relVel0;
      c.contact.point = e.point;
      c.contact.normal = flip ? -e.normal0 : e.normal0;
      c.contact.thisCollider = self;
      c.contact.otherCollider = other;
      comp->OnContactBegin(c);
    }
  }
}

void PhysicsWorld::DispatchContacts() {
  if (pairs_.empty()) RehashPairs(kMinPairCapacity);
  static Scratch<PendingContact> scratch;
  ScratchLease<PendingContact> lease(scratch);
  std::vector<PendingContact>& events = *lease;
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    // A few manifolds ahead: the body pointers, then the bodies' user pointers, then the actors.
    if (i + 16 < n) Prefetch(&dispatcher_->getManifoldByIndexInternal(i + 16)->getContactPoint(MANIFOLD_CACHE_SIZE - 1) + 1);
    if (i + 8 < n) {
      const btPersistentManifold* f = dispatcher_->getManifoldByIndexInternal(i + 8);
      Prefetch(&(f->getBody0()->*UserPointerField::kMember));
      Prefetch(&(f->getBody1()->*UserPointerField::kMember));
    }
    if (i + 4 < n) {
      const btPersistentManifold* f = dispatcher_->getManifoldByIndexInternal(i + 4);
      Prefetch(ActorOf(f->getBody0()), 160);  // with the record's first child next to it
      Prefetch(ActorOf(f->getBody1()), 160);
    }
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    const Actor* a0 = ActorOf(m->getBody0());
    const Actor* a1 = ActorOf(m->getBody1());
    if (!a0 || !a1) continue;
    ColliderRecord* last0 = nullptr;
    ColliderRecord* last1 = nullptr;
    // Without compound shapes every point of the manifold belongs to the same pair, and the
    // points themselves are read only for a begin.
    bool onePair = !IsCompound(a0) && !IsCompound(a1);
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderRecord* c0 = ColliderOf(a0, onePair ? 0 : pt.m_index0);
      ColliderRecord* c1 = ColliderOf(a1, onePair ? 0 : pt.m_index1);
      if (onePair && k > 0) break;
      if (!c0 || !c1 || c0 == c1) continue;
      // The points of a manifold mostly belong to one pair (always, without compound shapes):
      // the pair was looked at with the first of them.
      if (c0 == last0 && c1 == last1) continue;
      last0 = c0;
      last1 = c1;
      // A pair touches while its manifold holds a point: Bullet makes points within a small
      // distance (the solver already acts on them, so this is the step of the impact) and keeps
      // them until the shapes part by more than that, so a resting body that jitters does not
      // begin again every few steps.
      uint64_t key = PairKey(onePair ? OnlyId(a0, c0) : c0->id, onePair ? OnlyId(a1, c1) : c1->id);
      PairSlot* s = FindPair(key, true);
      if (s->stamp == stepCount_) continue;
      bool wasTouching = s->stamp != 0 && s->stamp + 1 == stepCount_;
      s->stamp = stepCount_;
      if (wasTouching) continue;
      PendingContact e;
      e.c0 = c0->collider;
      e.c1 = c1->collider;
      e.trigger = c0->collider->isTrigger || c1->collider->isTrigger;
      btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      e.point = FromBt(p);
      e.normal0 = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
      e.relVel0 = FromBt(PointVelocity(a1, p) - PointVelocity(a0, p));
      events.push_back(std::move(e));
    }
  }
  for (const PendingContact& e : events) {
    Deliver(e, false);
    Deliver(e, true);
  }
}

}  // namespace engine::physics_detail
