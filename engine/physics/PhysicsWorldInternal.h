#pragma once
// Engine-internal helpers shared by the files of PhysicsWorld (PhysicsWorld*.cpp).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

// Relative to the size of the coordinates: a pose read back through a transform differs from
// the one written by float rounding, which must not count as a move.
inline bool Differs(Vec3 a, Vec3 b) { return (a - b).SqrLength() > 1e-11f * (1.0f + a.SqrLength()); }
inline bool Differs(Quat a, Quat b) {
  return std::fabs(a.x - b.x) > 1e-6f || std::fabs(a.y - b.y) > 1e-6f || std::fabs(a.z - b.z) > 1e-6f ||
         std::fabs(a.w - b.w) > 1e-6f;
}

// The per-step passes visit records, components, transforms and Bullet objects spread over the
// heap: asking for the cache lines of the ones a few places ahead while working on the current
// one keeps those reads from being waited for one after another. A hint only (null is fine).
inline void Prefetch(const void* p, size_t bytes = 64) {
  const char* c = static_cast<const char*>(p);
  for (size_t o = 0; o < bytes; o += 64) __builtin_prefetch(c + o);
}

// Broadphase filter group of a collision object, read by the pair filter instead of the actor
// (Bullet has the proxy at hand; the actor would be one more object to fetch per candidate
// pair): the layer, whether it has a shape, whether it is a body's own object. Set whenever the
// object is added to the world, which happens again on every change of these.
constexpr int kGroupTagged = 1 << 8, kGroupHasShape = 1 << 6, kGroupBody = 1 << 7;
inline int FilterGroupOf(const Actor& a) {
  return kGroupTagged | (a.layer & 31) | (a.hasShape ? kGroupHasShape : 0) | (a.kind == ActorKind::Body ? kGroupBody : 0);
}

// The actor's friction and bounce combine modes, kept in its collision object's user index 2
// next to the object's friction and restitution (which hold the actor's), so the per-point
// combine callbacks read the object Bullet already has at hand. Bullet's default there is -1.
inline int CombineModes(const Actor& a) { return a.frictionCombine | (a.bounceCombine << 8); }

inline Actor* ActorOf(const btCollisionObject* o) { return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr; }

inline void MaterialOf(const ColliderRecord* c, float& f, float& r, uint8_t& fc, uint8_t& bc) {
  const PhysicsMaterial* m = c ? c->collider->sharedMaterial.get() : nullptr;
  if (m) {
    f = m->dynamicFriction;
    r = m->bounciness;
    fc = static_cast<uint8_t>(m->frictionCombine);
    bc = static_cast<uint8_t>(m->bounceCombine);
  } else {
    f = 0.6f;
    r = 0;
    fc = bc = 0;
  }
}

// Parents before children: a stable counting sort by depth in the hierarchy, with buffers kept
// between steps (std::stable_sort allocates on every call).
inline void SortByDepth(std::vector<BodyRecord*>& list) {
  static std::vector<BodyRecord*> sorted;
  static std::vector<uint32_t> starts;
  int deepest = 0;
  for (const BodyRecord* b : list) deepest = std::max(deepest, b->depth);
  starts.assign(static_cast<size_t>(deepest) + 2, 0);
  for (const BodyRecord* b : list) ++starts[static_cast<size_t>(b->depth) + 1];
  for (size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
  sorted.resize(list.size());
  for (BodyRecord* b : list) sorted[starts[static_cast<size_t>(b->depth)]++] = b;
  list.swap(sorted);
}

// The body on an object: the record of its first rigid body that has one, or null.
inline BodyRecord* BodyOn(const SceneObject* o) {
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* comp = o->componentAt(i);
    if (comp->IsA(RigidBody::StaticClass()))
      if (BodyRecord* b = static_cast<RigidBody*>(comp)->record()) return b;
  }
  return nullptr;
}
// The nearest body on the object or on any object above it.
inline BodyRecord* BodyAtOrAbove(const SceneObject* o) {
  BodyRecord* found = nullptr;
  for (; o && !found; o = o->parent()) found = BodyOn(o);
  return found;
}

template <class T>
inline void EraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Key of a collider pair in the contact-episode table, the same either way round.
inline uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

// While one lives, Bullet reports to the world every manifold that gains its first point or
// loses its last (Bullet's global contact started/ended hooks; the previous ones come back
// after). Installed around the step and around every removal from the Bullet world, which
// frees the removed object's manifolds.
class ContactWatch {
 public:
  explicit ContactWatch(PhysicsWorld* world);
  ~ContactWatch();
  ContactWatch(const ContactWatch&) = delete;
  ContactWatch& operator=(const ContactWatch&) = delete;

 private:
  PhysicsWorld* previousWorld_;
  ContactStartedCallback previousStarted_;
  ContactEndedCallback previousEnded_;
};

// A contact begin waiting to be delivered to both colliders' objects (PhysicsWorldContacts.cpp).
struct PendingContact {
  Ref<Collider> c0, c1;
  bool trigger = false;
  Vec3 point, normal0, relVel0;  // normal0 from c1 towards c0; relVel0: c1's velocity minus c0's
};
// Velocity of an actor's point as the step began (a kinematic body: its current motion).
btVector3 PointVelocity(const Actor* a, const btVector3& p);
// Calls OnContactBegin (OnTriggerBegin) on the components of one side of the contact.
void Deliver(const PendingContact& e, bool flip);

// What a joint is built from, read from its component (PhysicsWorldJoints.cpp).
void FillJointParams(const Joint* jt, JointKind kind, JointParams& p);

// Material callbacks installed around each Bullet step (PhysicsWorldContacts.cpp).
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b);
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b);
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1);

}  // namespace engine::physics_detail
