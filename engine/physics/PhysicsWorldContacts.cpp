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

// ------------------------------------------------------------------ contacts

namespace {
PhysicsWorld* gWatchingWorld = nullptr;
void OnManifoldStarted(btPersistentManifold* const& m) {
  if (gWatchingWorld) gWatchingWorld->ManifoldStarted(m);
}
void OnManifoldEnded(btPersistentManifold* const& m) {
  if (gWatchingWorld) gWatchingWorld->ManifoldEnded(m);
}
}  // namespace

ContactWatch::ContactWatch(PhysicsWorld* world)
    : previousWorld_(gWatchingWorld), previousStarted_(gContactStartedCallback), previousEnded_(gContactEndedCallback) {
  gWatchingWorld = world;
  gContactStartedCallback = &OnManifoldStarted;
  gContactEndedCallback = &OnManifoldEnded;
}

ContactWatch::~ContactWatch() {
  gWatchingWorld = previousWorld_;
  gContactStartedCallback = previousStarted_;
  gContactEndedCallback = previousEnded_;
}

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
    if (PairLive(s)) *FindPair(s.key, true) = s;
}

// Rebuilds the table from the pairs still live, sized for them: pairs that parted and colliders
// that are gone drop out, so the table follows the live pairs instead of every pair ever seen.
void PhysicsWorld::CompactPairs() {
  size_t live = 0;
  for (const PairSlot& s : pairs_)
    if (PairLive(s)) ++live;
  size_t cap = kMinPairCapacity;
  while (cap < (live + 1) * 4) cap *= 2;
  RehashPairs(cap);
}

PhysicsWorld::PairSlot* PhysicsWorld::FindPair(uint64_t key, bool insert) {
  if (insert && (pairCount_ + 1) * 2 > pairs_.size()) CompactPairs();
  size_t mask = pairs_.size() - 1;
  for (size_t i = MixKey(key) & mask;; i = (i + 1) & mask) {
    PairSlot& s = pairs_[i];
    if (s.key == key) return &s;
    if (s.key == 0) {
      if (!insert) return nullptr;
      s = PairSlot{};
      s.key = key;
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

// Looked at after the step (DispatchContacts), which also notes the manifold's pair.
void PhysicsWorld::ManifoldStarted(btPersistentManifold* m) { found_.push_back({m, true}); }

// The pair key was kept in the step the manifold started: the colliders may have changed since
// (a body rebuilt with other children is taken out of the world after its records changed).
void PhysicsWorld::ManifoldEnded(btPersistentManifold* m) {
  uint64_t key;
  if (!manifoldPairs_.Take(reinterpret_cast<uintptr_t>(m), key)) return;
  if (PairSlot* s = FindPair(key, false)) {
    s->touching = false;
    s->endedAt = EndingStep();
  }
}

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
  // Components that hear nothing are left out (a body part has only its collider, body and joint).
  auto addFrom = [&receivers](SceneObject* o) {
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* comp = o->componentAt(i);
      if (comp->GetClass().hearsContacts) receivers.emplace_back(comp);
    }
  };
  SceneObject* so = self->sceneObject();
  if (so->HearsContacts()) addFrom(so);
  RigidBody* body = self->attachedRigidbody();
  if (body && body->sceneObject() != so && body->sceneObject()->HearsContacts()) addFrom(body->sceneObject());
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

namespace {
// Whether a begin on the collider reaches any component: one on its object or on its body's
// that hears contacts (a begin no one hears is not made up at all).
bool Heard(const ColliderRecord* c) {
  if (c->sceneObject->HearsContacts()) return true;
  const BodyRecord* b = c->owner;
  return b && b->sceneObject != c->sceneObject && b->sceneObject->HearsContacts();
}

PendingContact BeginAt(const Actor* a0, const Actor* a1, const ColliderRecord* c0, const ColliderRecord* c1,
                       const btManifoldPoint& pt) {
  PendingContact e;
  e.c0 = c0->collider;
  e.c1 = c1->collider;
  e.trigger = c0->collider->isTrigger || c1->collider->isTrigger;
  btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
  e.point = FromBt(p);
  e.normal0 = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
  e.relVel0 = FromBt(PointVelocity(a1, p) - PointVelocity(a0, p));
  return e;
}
}  // namespace

// A pair touches while its manifold holds a point: Bullet makes points within a small distance
// (the solver already acts on them, so this is the step of the impact) and keeps them until the
// shapes part by more than that, so a resting body that jitters does not begin again every few
// steps. A manifold that lost its last point and gained one again in the same step (or was
// freed with its object and made again) goes on touching.
//
// A predictive manifold (not in the table of started ones) lives for one step: its pair touches
// in that step only, and the manifold that takes over in the next one goes on touching.
void PhysicsWorld::BeginStarted(btPersistentManifold* m, bool started, std::vector<PendingContact>& events) {
  if (m->getNumContacts() == 0) return;
  const Actor* a0 = ActorOf(m->getBody0());
  const Actor* a1 = ActorOf(m->getBody1());
  if (!a0 || !a1 || IsCompound(a0) || IsCompound(a1)) return;  // looked at in every step instead
  const ColliderRecord* c0 = ColliderOf(a0, 0);
  const ColliderRecord* c1 = ColliderOf(a1, 0);
  if (!c0 || !c1 || c0 == c1) return;
  uint64_t key = PairKey(OnlyId(a0, c0), OnlyId(a1, c1));
  if (started) manifoldPairs_.Set(reinterpret_cast<uintptr_t>(m), key);
  PairSlot* s = FindPair(key, true);
  if (!started && s->stamp == stepCount_) return;
  bool going = WasTouching(*s) || s->endedAt == stepCount_;
  if (started) s->touching = true;
  s->stamp = stepCount_;
  if (going) return;
  if (Heard(c0) || Heard(c1)) events.push_back(BeginAt(a0, a1, c0, c1, m->getContactPoint(0)));
}

// A manifold with a compound side holds points of several collider pairs (a child each).
void PhysicsWorld::BeginCompoundPoints(btPersistentManifold* m, std::vector<PendingContact>& events) {
  int np = m->getNumContacts();
  if (np == 0) return;
  const Actor* a0 = ActorOf(m->getBody0());
  const Actor* a1 = ActorOf(m->getBody1());
  if (!a0 || !a1) return;
  ColliderRecord* last0 = nullptr;
  ColliderRecord* last1 = nullptr;
  for (int k = 0; k < np; ++k) {
    const btManifoldPoint& pt = m->getContactPoint(k);
    ColliderRecord* c0 = ColliderOf(a0, IsCompound(a0) ? pt.m_index0 : 0);
    ColliderRecord* c1 = ColliderOf(a1, IsCompound(a1) ? pt.m_index1 : 0);
    if (!c0 || !c1 || c0 == c1) continue;
    // The points of a manifold mostly belong to one pair: it was looked at with the first.
    if (c0 == last0 && c1 == last1) continue;
    last0 = c0;
    last1 = c1;
    PairSlot* s = FindPair(PairKey(c0->id, c1->id), true);
    if (s->stamp == stepCount_) continue;
    bool wasTouching = WasTouching(*s);
    s->stamp = stepCount_;
    if (wasTouching) continue;
    if (Heard(c0) || Heard(c1)) events.push_back(BeginAt(a0, a1, c0, c1, pt));
  }
}

void PhysicsWorld::DispatchContacts() {
  if (pairs_.empty()) RehashPairs(kMinPairCapacity);
  static Scratch<PendingContact> scratch;
  ScratchLease<PendingContact> lease(scratch);
  std::vector<PendingContact>& events = *lease;
  const auto& predictive = world_->predictiveManifolds();
  for (int i = 0; i < predictive.size(); ++i)
    if (predictive[i]->getNumContacts() > 0) found_.push_back({predictive[i], false});
  // Begins in the order of Bullet's manifold list, as a scan of it would find them; the list
  // has not changed since the manifolds started (only the broadphase frees manifolds, before
  // the narrow phase).
  std::sort(found_.begin(), found_.end(),
            [](const FoundManifold& x, const FoundManifold& y) { return x.m->m_index1a < y.m->m_index1a; });
  size_t next = 0;
  if (compoundBodies_ > 0) {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
      const Actor* a0 = ActorOf(m->getBody0());
      const Actor* a1 = ActorOf(m->getBody1());
      if (!a0 || !a1 || !(IsCompound(a0) || IsCompound(a1))) continue;
      for (; next < found_.size() && found_[next].m->m_index1a < i; ++next)
        BeginStarted(found_[next].m, found_[next].started, events);
      BeginCompoundPoints(m, events);
    }
  }
  for (; next < found_.size(); ++next) BeginStarted(found_[next].m, found_[next].started, events);
  found_.clear();
  for (const PendingContact& e : events) {
    Deliver(e, false);
    Deliver(e, true);
  }
}

}  // namespace engine::physics_detail
