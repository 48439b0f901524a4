// Physics world: swept moves of kinematic bodies. A kinematic body that a transform or a tween
// carries far in one frame (further than a fraction of its own size) would otherwise touch
// only what lies at the end of its move; here its shapes are swept from the pose the last step
// saw to the new one, and every collider met on the way begins its contact in this step,
// before the step runs, so that what the contact starts (a body made dynamic and pushed)
// already moves in the same step.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine::physics_detail {

namespace {

// A move shorter than this share of the body's smallest extent keeps overlapping the shapes
// it passes, so the end pose's contacts already cover it.
constexpr float kSweepShare = 0.25f;

struct SweepHits : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* self;
  const Actor* selfActor;
  const std::array<uint32_t, 32>* matrix;
  struct Hit {
    const btCollisionObject* object;
    int childIndex;
    btVector3 point, normal;
    btScalar fraction;
  };
  std::vector<Hit> hits;

  SweepHits(const btCollisionObject* s, const std::array<uint32_t, 32>* m) : self(s), selfActor(ActorOf(s)), matrix(m) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    const Actor* a = ActorOf(o);
    if (!a || !a->hasShape || !selfActor) return false;
    if (a->kind == ActorKind::Trigger && a->body == selfActor->body) return false;  // its own trigger
    return ((*matrix)[selfActor->layer & 31] >> (a->layer & 31)) & 1u;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    hits.push_back({r.m_hitCollisionObject, child, r.m_hitPointLocal, n, r.m_hitFraction});
    return m_closestHitFraction;  // keep looking: every collider along the path counts
  }
};

}  // namespace

bool PhysicsWorld::SweepKinematics() {
  if (kinematicBodies_ == 0) return false;  // the pose a sweep starts from is dropped when one becomes kinematic
  std::vector<PendingContact> events;
  const float dt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
  for (auto& bp : bodies_) {
    BodyRecord* b = bp.get();
    btRigidBody* body = b->body.get();
    if (!body || !b->inWorld || !b->kinematic || !b->actor.hasShape) {
      b->stepPoseSet = false;
      continue;
    }
    const Vec3 from = b->stepPos, to = b->lastPos;
    const Quat fromRot = b->stepRot, toRot = b->lastRot;
    const bool had = b->stepPoseSet;
    b->stepPos = to;
    b->stepRot = toRot;
    b->stepPoseSet = true;
    if (!had) continue;
    const float moved = (to - from).Length();
    if (moved < 1e-3f) continue;
    btVector3 lo, hi;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = hi - lo;
    if (moved < kSweepShare * std::min({ext.x(), ext.y(), ext.z()})) continue;

    const btTransform start = ComFrame(from, fromRot, b->com), end = ComFrame(to, toRot, b->com);
    const btVector3 selfVel = ToBt((to - from) / dt);
    auto sweep = [&](const btConvexShape* shape, const btTransform& local, ColliderRecord* mine) {
      if (!mine) return;
      SweepHits cb(body, &matrix_);
      world_->convexSweepTest(shape, start * local, end * local, cb);
      std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
      for (const SweepHits::Hit& h : cb.hits) {
        const Actor* other = ActorOf(h.object);
        ColliderRecord* theirs = ColliderOf(other, h.childIndex);
        if (!theirs || theirs == mine || !theirs->collider->isActiveAndEnabled() || !mine->collider->isActiveAndEnabled())
          continue;
        PairSlot* s = FindPair(PairKey(mine->id, theirs->id), true);
        if (s->stamp == stepCount_) continue;
        const bool wasTouching = WasTouching(*s);
        s->stamp = stepCount_;
        if (wasTouching) continue;
        PendingContact e;
        e.c0 = mine->collider;
        e.c1 = theirs->collider;
        e.trigger = mine->collider->isTrigger || theirs->collider->isTrigger;
        e.point = FromBt(h.point);
        e.normal0 = FromBt(h.normal);  // on the collider met, towards the swept one
        e.relVel0 = FromBt(PointVelocity(other, h.point) - selfVel);
        events.push_back(std::move(e));
      }
    };
    const btCollisionShape* shape = body->getCollisionShape();
    if (b->useCompound && b->compound) {
      for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
        const btCollisionShape* child = b->compound->getChildShape(i);
        if (!child->isConvex()) continue;
        ColliderRecord* mine = i < static_cast<int>(b->children.size()) ? b->children[i] : nullptr;
        sweep(static_cast<const btConvexShape*>(child), b->compound->getChildTransform(i), mine);
      }
    } else if (shape->isConvex() && !b->children.empty()) {
      sweep(static_cast<const btConvexShape*>(shape), btTransform::getIdentity(), b->children[0]);
    }
  }
  if (events.empty()) return false;
  // Outside the step's own state: handlers may query, switch bodies to dynamic and push them.
  inStep_ = false;
  for (const PendingContact& e : events) {
    Deliver(e, false);
    Deliver(e, true);
  }
  inStep_ = true;
  return true;
}

}  // namespace engine::physics_detail
