/*
 * Answers ray casts and sphere overlaps against the Bullet world, and forwards gravity, syncing
 * and stepping to it. Each query first syncs the world, so that pending changes are seen, then
 * runs a Bullet test with a callback. Filtering happens twice: a coarse test per Bullet object,
 * then an exact one per collider, because one body can carry colliders with different layers and
 * trigger flags. Accepted records are turned into public hits or collider pointers only after the
 * test has finished.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scratch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

using namespace physics_detail;

namespace {

// Keeps the ray's end point finite when the caller passes an infinite or huge distance.
constexpr float kMaxRayLength = 1e6f;

Actor* ActorOfProxy(btBroadphaseProxy* proxy) {
  auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
  return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr;
}

// Whether a collider passes a query's filter right now.
bool Accepts(const ColliderRecord* c, uint32_t mask, bool triggers) {
  if (!c) return false;
  const Collider* col = c->collider;
  if (!col->isActiveAndEnabled()) return false;
  if (col->isTrigger && !triggers) return false;
  int layer = col->sceneObject()->layer();
  // Masking with 31 keeps the shift within the 32 bits. Layer 3 with mask 8 gives 8 >> 3 = 1 and
  // passes; layer 4 gives 0 and does not.
  return (mask >> (layer & 31)) & 1u;
}

bool ProxyMayPass(btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
  Actor* a = ActorOfProxy(proxy);
  if (!a || !a->hasShape) return false;
  // Rejecting a body here by one layer could hide a child on another, so addSingleResult decides
  // once the child is known.
  if (a->kind == ActorKind::Body) return true;  // children are tested one by one
  return Accepts(a->collider, mask, triggers);
}

// One accepted hit, kept in Bullet terms until FillHit converts it. A null collider means nothing
// was hit.
struct RayHitRecord {
  ColliderRecord* collider = nullptr;
  float fraction = 1;
  btVector3 normal{0, 1, 0};
};

// Nearest (or every) accepted hit; the child of a compound body comes as the triangle index.
struct RayCallback : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  bool triggers;
  bool all;
  RayHitRecord best;
  std::vector<RayHitRecord> hits;
  RayCallback(uint32_t m, bool t, bool a) : mask(m), triggers(t), all(a) {
    // Drops triangles seen from behind, which makes mesh faces one-sided for rays.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayPass(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Actor* a = static_cast<const Actor*>(r.m_collisionObject->getUserPointer());
    int child = (a && a->kind == ActorKind::Body && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : 0;
    ColliderRecord* c = PhysicsWorld::ColliderOf(a, child);
    // Returning the unchanged fraction leaves the ray at its present length, so a filtered
    // collider does not hide one behind it.
    if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
    RayHitRecord h;
    h.collider = c;
    h.fraction = r.m_hitFraction;
    h.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      hits.push_back(h);
      // The fraction is not shortened, so farther hits are still reported. Nothing removes
      // duplicates: a collider reported twice is listed twice.
      return m_closestHitFraction;  // keep looking
    }
    m_collisionObject = r.m_collisionObject;
    // Shortens the ray to this hit, so later results can only be nearer and the last one stored is
    // the nearest.
    m_closestHitFraction = r.m_hitFraction;
    best = h;
    return r.m_hitFraction;
  }
};

// Expects a record with a collider and the same from, to and length that PrepareRay produced. A
// fraction of 0.25 on a ray of length 40 gives a distance of 10, with the point a quarter of the
// way along.
void FillHit(const RayHitRecord& h, const btVector3& from, const btVector3& to, float length, RaycastHit& hit) {
  Collider* col = h.collider->collider;
  hit.point = FromBt(from.lerp(to, h.fraction));
  btVector3 n = h.normal;
  if (n.length2() > 1e-12f) n.normalize();
  hit.normal = FromBt(n);
  hit.distance = h.fraction * length;
  hit.collider = col;
  RigidBody* rb = h.collider->owner ? h.collider->owner->rb : nullptr;
  hit.rigidbody = rb;
  // A collider on a body reports the body's transform, which may belong to a parent object; a
  // static one reports its own.
  hit.transform = rb ? rb->transform() : col->transform();
}

bool PrepareRay(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& length) {
  Vec3 dir = ray.direction.Normalized();
  // A unit vector has squared length 1, so 0.5 tells it from a direction that could not be
  // normalized. Writing the distance test as a negation rejects NaN as well as zero and negative
  // values.
  if (dir.SqrLength() < 0.5f || !(maxDistance > 0)) return false;
  length = std::min(maxDistance, kMaxRayLength);
  from = ToBt(ray.origin);
  to = ToBt(ray.origin + dir * length);
  return true;
}

// Collects each accepted collider once, however many contact points it produces. Triggers are
// included, since both filter calls pass true.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query;
  uint32_t mask;
  std::vector<ColliderRecord*> found;
  OverlapCallback(const btCollisionObject* q, uint32_t m) : query(q), mask(m) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayPass(proxy, mask, true); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can report points where the shapes are still apart; a positive distance is such a
    // gap, not an overlap.
    if (cp.getDistance() > 0) return 0;
    // The query may come as either side of the pair, and the child index must be taken from the
    // same side as the other object.
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
    int index = firstIsQuery ? index1 : index0;
    const Actor* a = static_cast<const Actor*>(other->getUserPointer());
    ColliderRecord* c = PhysicsWorld::ColliderOf(a, a && a->kind == ActorKind::Body ? index : 0);
    if (Accepts(c, mask, true) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

}  // namespace

Vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(Vec3 g) { PhysicsWorld::Get().SetGravity(g); }

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
  btVector3 from, to;
  float length;
  // An unusable ray returns before the sync and leaves `hit` untouched, as does a miss.
  if (!PrepareRay(ray, maxDistance, from, to, length)) return false;
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  RayCallback cb(layerMask, hitTriggers, false);
  w.world()->rayTest(from, to, cb);
  if (!cb.best.collider) return false;
  FillHit(cb.best, from, to, length, hit);
  return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
  return Raycast(Ray(origin, direction), maxDistance, layerMask, hit, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit> out;
  RaycastAll(ray, maxDistance, layerMask, out, hitTriggers);
  return out;
}

void Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& out,
                         bool hitTriggers) {
  // Cleared before the ray is checked, so a rejected ray gives an empty list and not the caller's
  // old results.
  out.clear();
  btVector3 from, to;
  float length;
  if (!PrepareRay(ray, maxDistance, from, to, length)) return;
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  // The callback's list is kept between calls (a query from inside a query gets its own).
  static Scratch<RayHitRecord> kept;
  ScratchLease<RayHitRecord> records(kept);
  RayCallback cb(layerMask, hitTriggers, true);
  // Lends the kept storage to the callback; the swap at the end hands it back, grown, for later
  // calls.
  std::swap(cb.hits, *records);
  w.world()->rayTest(from, to, cb);
  // Bullet reports hits in the order it visits objects, not by distance. Hits at equal fractions
  // may come out in either order.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
  out.reserve(cb.hits.size());
  for (const RayHitRecord& h : cb.hits) {
    RaycastHit hit;
    FillHit(h, from, to, length, hit);
    out.push_back(hit);
  }
  std::swap(cb.hits, *records);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask) {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  // A zero or negative radius becomes a tiny sphere, so the query acts almost like a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // This object lives on the stack and is never added to the world; contactTest only compares it
  // with what is there.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(&query, layerMask);
  w.world()->contactTest(&query, cb);
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  // The pointers are not owned by the caller, and their order is that of discovery, not distance.
  for (ColliderRecord* c : cb.found) out.push_back(c->collider);
  return out;
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

void Physics::Simulate(float dt) { PhysicsWorld::Get().Step(dt); }

}  // namespace engine
