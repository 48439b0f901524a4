#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::physics_detail {

namespace {

// Bodies slower than this for two seconds fall asleep (world units and radians per second).
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.25f;
constexpr float kMinSize = 1e-4f;
constexpr float kJointErp = 0.8f;
// Bullet twists frame B against frame A; the joint measures its own body against the other.
constexpr float kTwistSign = -1.0f;

// Relative to the size of the coordinates: a pose read back through a transform differs from
// the one written by float rounding, which must not count as a move.
bool Differs(Vec3 a, Vec3 b) { return (a - b).SqrLength() > 1e-11f * (1.0f + a.SqrLength()); }
bool Differs(Quat a, Quat b) {
  return std::fabs(a.x - b.x) > 1e-6f || std::fabs(a.y - b.y) > 1e-6f || std::fabs(a.z - b.z) > 1e-6f ||
         std::fabs(a.w - b.w) > 1e-6f;
}
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComp(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Damping per second as Bullet wants it (velocity *= (1 - d)^dt) from the drag convention
// of the components (velocity *= 1 / (1 + drag * dt) per step).
float DampingFromDrag(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  float perStep = 1.0f / (1.0f + drag * dt);
  float d = 1.0f - std::pow(perStep, 1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

Actor* ActorOf(const btCollisionObject* o) { return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr; }

// Broadphase filter: layers, own parts, and pairs where neither side has a body. Bullet asks
// it for every overlapping candidate of a moved object on every step, so it stays small; pairs
// of jointed bodies are left to the dispatcher, which skips them before the narrow phase.
struct LayerFilter : btOverlapFilterCallback {
  const std::array<uint32_t, 32>* matrix;
  explicit LayerFilter(const std::array<uint32_t, 32>* m) : matrix(m) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Actor* a = ActorOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Actor* b = ActorOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b || !a->hasShape || !b->hasShape) return false;
    if (a->body == b->body) return false;  // also: neither has a body
    return ((*matrix)[a->layer & 31] >> (b->layer & 31)) & 1u;
  }
};

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  Actor* x = ActorOf(a);
  Actor* y = ActorOf(b);
  if (!x || !y) return a->getFriction() * b->getFriction();
  return PhysicsMaterial::Combine(x->friction, static_cast<PhysicsMaterialCombine>(x->frictionCombine), y->friction,
                                  static_cast<PhysicsMaterialCombine>(y->frictionCombine));
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  Actor* x = ActorOf(a);
  Actor* y = ActorOf(b);
  if (!x || !y) return a->getRestitution() * b->getRestitution();
  return PhysicsMaterial::Combine(x->restitution, static_cast<PhysicsMaterialCombine>(x->bounceCombine),
                                  y->restitution, static_cast<PhysicsMaterialCombine>(y->bounceCombine));
}

void MaterialOf(const ColliderRecord* c, float& f, float& r, uint8_t& fc, uint8_t& bc) {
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

btSphereShape& PlaceholderShape() {
  static btSphereShape* s = new btSphereShape(0.05f);
  return *s;
}

int DepthOf(const SceneObject* o) {
  int d = 0;
  for (const SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent()) ++d;
  return d;
}

template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}
size_t HashKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  return static_cast<size_t>(k);
}

const bool kRegistered = [] {
  World::Get().AddSystem(Phase::Fixed, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime); });
  // After the frame steps (which see the step's poses), before late steps and drawing.
  World::Get().AddSystem(Phase::Routines, [] { PhysicsWorld::Get().Interpolate(); });
  World::Get().AddResetHook([] { PhysicsWorld::Get().Reset(); });
  return true;
}();

}  // namespace

bool JointParams::operator==(const JointParams& o) const {
  return connected == o.connected && connectedSet == o.connectedSet && !Differs(anchor, o.anchor) &&
         !Differs(connectedAnchor, o.connectedAnchor) && !Differs(axis, o.axis) && !Differs(swingAxis, o.swingAxis) &&
         autoConfigure == o.autoConfigure && enableCollision == o.enableCollision &&
         std::memcmp(limits, o.limits, sizeof(limits)) == 0 && std::memcmp(flags, o.flags, sizeof(flags)) == 0;
}

// ------------------------------------------------------------------ world

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld* w = new PhysicsWorld();  // lives for the process, like the World
  (void)kRegistered;
  return *w;
}

PhysicsWorld::PhysicsWorld() { CreateWorld(); }

void PhysicsWorld::CreateWorld() {
  world_.reset();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Static objects are moved only by Sync, which updates their bounds itself.
  world_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<LayerFilter>(&matrix_);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  matrix_ = ProjectSettings::Get().collision;
}

void PhysicsWorld::Reset() {
  // Components were destroyed before the reset hooks run, so the records are normally gone.
  for (auto& j : joints_) {
    if (j->joint) j->joint->rec_ = nullptr;
    if (j->constraint) world_->removeConstraint(j->constraint.get());
  }
  joints_.clear();
  for (auto& c : colliders_) {
    if (c->collider) c->collider->rec_ = nullptr;
    if (c->object) world_->removeCollisionObject(c->object.get());
    c->object.reset();
  }
  for (auto& b : bodies_) {
    if (b->rb) b->rb->rec_ = nullptr;
    if (b->inWorld) world_->removeRigidBody(b->body.get());
  }
  bodies_.clear();
  colliders_.clear();
  dirtyColliders_.clear();
  dirtyBodies_.clear();
  dirtyJoints_.clear();
  graveyard_.clear();
  writeOrder_.clear();
  pairs_.clear();
  pairCount_ = 0;
  stepCount_ = 0;
  gravity_ = {0, -9.81f, 0};
  CreateWorld();
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_) {
    if (!b->body || b->kinematic || !b->useGravity) continue;
    b->body->setGravity(ToBt(g));
    b->body->activate(true);
  }
}

// ------------------------------------------------------------------ records

void PhysicsWorld::AddBody(RigidBody* rb) {
  if (rb->rec_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = rb;
  rec->index = static_cast<int>(bodies_.size());
  rec->actor.kind = ActorKind::Body;
  rec->actor.body = rec.get();
  rb->rec_ = rec.get();
  BodyRecord* b = rec.get();
  bodies_.push_back(std::move(rec));
  MarkBodyDirty(b);
  // Colliders already in the world below this object may belong to it now.
  SceneObject* o = rb->sceneObject();
  for (Collider* c : o->GetComponentsInChildren<Collider>(false)) {
    if (!c->rec_) continue;
    c->rec_->needsResolve = true;
    MarkColliderDirty(c->rec_);
  }
  for (Joint* j : o->GetComponents<Joint>())
    if (j->rec_) MarkJointDirty(j->rec_);
}

void PhysicsWorld::RemoveBody(RigidBody* rb) {
  BodyRecord* b = rb->rec_;
  if (!b) return;
  DetachJointsOf(b);
  // Its colliders find another owner (a body above, or none) at the next sync.
  std::vector<ColliderRecord*> attached;
  for (auto& c : colliders_)
    if (c->owner == b) attached.push_back(c.get());
  for (ColliderRecord* c : attached) {
    Detach(c);
    c->needsResolve = true;
    MarkColliderDirty(c);
  }
  if (b->inWorld) RemoveBodyFromWorld(b);
  if (b->inDirtyList) EraseValue(dirtyBodies_, b);
  EraseValue(writeOrder_, b);
  rb->rec_ = nullptr;
  int idx = b->index;
  std::swap(bodies_[idx], bodies_.back());
  bodies_[idx]->index = idx;
  bodies_.pop_back();  // deletes b (the compound is unused now)
}

void PhysicsWorld::AddCollider(Collider* col) {
  if (col->rec_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = col;
  rec->kind = KindOf(col);
  rec->idTrigger = col->isTrigger;
  rec->id = nextColliderId_++;
  if (nextColliderId_ == 0) nextColliderId_ = 1;
  rec->index = static_cast<int>(colliders_.size());
  rec->actor.collider = rec.get();
  col->rec_ = rec.get();
  ColliderRecord* c = rec.get();
  colliders_.push_back(std::move(rec));
  MarkColliderDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider* col) {
  ColliderRecord* c = col->rec_;
  if (!c) return;
  Detach(c);
  // A body may still point at the shape until it is rebuilt at the next sync.
  if (c->shape) graveyard_.push_back(std::move(c->shape));
  if (c->inDirtyList) EraseValue(dirtyColliders_, c);
  col->rec_ = nullptr;
  int idx = c->index;
  std::swap(colliders_[idx], colliders_.back());
  colliders_[idx]->index = idx;
  colliders_.pop_back();
}

void PhysicsWorld::AddJoint(Joint* joint) {
  if (joint->rec_) return;
  auto rec = std::make_unique<JointRecord>();
  rec->joint = joint;
  if (joint->IsA(SpringJoint::StaticClass()))
    rec->kind = JointKind::Spring;
  else if (joint->IsA(CharacterJoint::StaticClass()))
    rec->kind = JointKind::Character;
  else if (joint->IsA(HingeJoint::StaticClass()))
    rec->kind = JointKind::Hinge;
  else
    rec->kind = JointKind::Fixed;
  rec->index = static_cast<int>(joints_.size());
  joint->rec_ = rec.get();
  JointRecord* j = rec.get();
  joints_.push_back(std::move(rec));
  MarkJointDirty(j);
}

void PhysicsWorld::RemoveJoint(Joint* joint) {
  JointRecord* j = joint->rec_;
  if (!j) return;
  DestroyConstraint(j);
  if (j->inDirtyList) EraseValue(dirtyJoints_, j);
  joint->rec_ = nullptr;
  int idx = j->index;
  std::swap(joints_[idx], joints_.back());
  joints_[idx]->index = idx;
  joints_.pop_back();
}

void PhysicsWorld::MarkColliderDirty(ColliderRecord* c) {
  if (!c || c->inDirtyList) return;
  c->inDirtyList = true;
  dirtyColliders_.push_back(c);
}

void PhysicsWorld::MarkBodyDirty(BodyRecord* b) {
  if (!b) return;
  b->shapeDirty = true;
  if (b->inDirtyList) return;
  b->inDirtyList = true;
  dirtyBodies_.push_back(b);
}

void PhysicsWorld::MarkJointDirty(JointRecord* j) {
  if (!j) return;
  j->dirty = true;
  if (j->inDirtyList) return;
  j->inDirtyList = true;
  dirtyJoints_.push_back(j);
}

// ------------------------------------------------------------------ ownership

void PhysicsWorld::ResolveOwner(ColliderRecord* c) {
  Collider* col = c->collider;
  if (col->isTrigger != c->idTrigger) {
    // What touches it now touches something else: contacts end, trigger episodes begin.
    c->idTrigger = col->isTrigger;
    c->id = nextColliderId_++;
    if (nextColliderId_ == 0) nextColliderId_ = 1;
  }
  BodyRecord* found = nullptr;
  for (SceneObject* o = col->sceneObject(); o && !found; o = o->parent()) {
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* comp = o->componentAt(i);
      if (comp->IsA(RigidBody::StaticClass()) && static_cast<RigidBody*>(comp)->rec_) {
        found = static_cast<RigidBody*>(comp)->rec_;
        break;
      }
    }
  }
  bool solid = found && !col->isTrigger;
  bool hasPlace = solid ? true : (c->object != nullptr || !c->shape);
  if (found == c->owner && solid == c->solid && hasPlace) return;
  Detach(c);
  c->owner = found;
  c->solid = solid;
  if (solid) {
    c->childIndex = static_cast<int>(found->solids.size());
    found->solids.push_back(c);
    MarkBodyDirty(found);
  }
  // Concave meshes become hulls on bodies: the shape depends on where the collider belongs.
  if (col->IsA(MeshCollider::StaticClass())) c->shapeDirty = true;
}

void PhysicsWorld::Detach(ColliderRecord* c) {
  if (c->solid && c->owner) {
    EraseValue(c->owner->solids, c);
    // Keep the other children's indices valid until the body is rebuilt.
    for (ColliderRecord*& x : c->owner->children)
      if (x == c) x = nullptr;
    MarkBodyDirty(c->owner);
  }
  RemoveOwnObject(c);
  c->owner = nullptr;
  c->solid = false;
  c->childIndex = -1;
}

// ------------------------------------------------------------------ shapes

ShapeType PhysicsWorld::KindOf(const Collider* col) {
  if (col->IsA(BoxCollider::StaticClass())) return ShapeType::Box;
  if (col->IsA(SphereCollider::StaticClass())) return ShapeType::Sphere;
  if (col->IsA(CapsuleCollider::StaticClass())) return ShapeType::Capsule;
  if (col->IsA(MeshCollider::StaticClass())) return ShapeType::Mesh;
  return ShapeType::None;
}

void PhysicsWorld::ShapeParamsOf(const ColliderRecord* c, ShapeParams& p, bool readScale) const {
  const Collider* col = c->collider;
  p = ShapeParams{};
  p.type = c->kind;
  p.scale = readScale ? col->transform()->lossyScale() : c->built.scale;
  switch (c->kind) {
    case ShapeType::Box: {
      auto* b = static_cast<const BoxCollider*>(col);
      p.center = b->center;
      p.size = b->size;
      break;
    }
    case ShapeType::Sphere: {
      auto* s = static_cast<const SphereCollider*>(col);
      p.center = s->center;
      p.radius = s->radius;
      break;
    }
    case ShapeType::Capsule: {
      auto* k = static_cast<const CapsuleCollider*>(col);
      p.center = k->center;
      p.radius = k->radius;
      p.height = k->height;
      p.direction = k->direction;
      break;
    }
    case ShapeType::Mesh: {
      auto* m = static_cast<const MeshCollider*>(col);
      p.convex = m->convex;
      p.mesh = m->sharedMesh.handle();
      p.meshCount = m->vertices.size() * 31 + m->triangles.size();
      break;
    }
    case ShapeType::None:
      break;
  }
}

bool PhysicsWorld::BuildShape(ColliderRecord* c) {
  Collider* col = c->collider;
  ShapeParams p;
  ShapeParamsOf(c, p, true);
  c->built = p;
  if (c->shape) graveyard_.push_back(std::move(c->shape));
  c->meshData.reset();
  Vec3 s = Abs(p.scale);
  Vec3 signedScale = p.scale;
  c->offset = Vec3::Scale(signedScale, p.center);
  switch (p.type) {
    case ShapeType::Box: {
      Vec3 he = Abs(Vec3::Scale(s, p.size)) * 0.5f;
      he = {std::max(he.x, kMinSize), std::max(he.y, kMinSize), std::max(he.z, kMinSize)};
      auto* box = new btBoxShape(ToBt(he));
      // Bullet keeps the box's outer size and rounds its corners by the margin; keep that
      // rounding small for small boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min(he.x, std::min(he.y, he.z))));
      c->shape.reset(box);
      c->volume = 8 * he.x * he.y * he.z;
      break;
    }
    case ShapeType::Sphere: {
      float r = std::max(std::fabs(p.radius) * MaxComp(s), kMinSize);
      c->shape = std::make_unique<btSphereShape>(r);
      c->volume = 4.18879f * r * r * r;
      break;
    }
    case ShapeType::Capsule: {
      int d = std::clamp(p.direction, 0, 2);
      float o1 = s[(d + 1) % 3], o2 = s[(d + 2) % 3];
      float r = std::max(std::fabs(p.radius) * std::max(o1, o2), kMinSize);
      float h = std::fabs(p.height) * s[d];
      float cyl = std::max(0.0f, h - 2 * r);
      if (d == 0)
        c->shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (d == 1)
        c->shape = std::make_unique<btCapsuleShape>(r, cyl);
      else
        c->shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      c->volume = 3.14159265f * r * r * cyl + 4.18879f * r * r * r;
      break;
    }
    case ShapeType::Mesh: {
      auto* mc = static_cast<MeshCollider*>(col);
      std::vector<Vec3> verts;
      std::vector<int> tris;
      mc->GetMeshData(verts, tris);
      c->offset = {};
      if (verts.empty()) {
        if (!c->warnedConcave) Log::Warning("MeshCollider has no vertices; it touches nothing", col);
        c->warnedConcave = true;
        c->volume = 0;
        return false;
      }
      Vec3 lo = Vec3::Scale(verts[0], signedScale), hi = lo;
      c->meshVerts.clear();
      c->meshVerts.reserve(verts.size());
      for (Vec3 v : verts) {
        Vec3 w = Vec3::Scale(v, signedScale);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        c->meshVerts.push_back(ToBt(w));
      }
      Vec3 ext = hi - lo;
      c->volume = std::max(ext.x, kMinSize) * std::max(ext.y, kMinSize) * std::max(ext.z, kMinSize);
      c->meshTris.clear();
      int n = static_cast<int>(c->meshVerts.size());
      for (size_t i = 0; i + 2 < tris.size(); i += 3)
        if (tris[i] >= 0 && tris[i] < n && tris[i + 1] >= 0 && tris[i + 1] < n && tris[i + 2] >= 0 && tris[i + 2] < n)
          c->meshTris.insert(c->meshTris.end(), {tris[i], tris[i + 1], tris[i + 2]});
      bool convex = mc->convex || c->solid || c->meshTris.empty();
      if (!mc->convex && c->solid && !c->warnedConcave) {
        Log::Warning("MeshCollider on a rigid body is not convex; its convex hull is used instead", col);
        c->warnedConcave = true;
      }
      if (convex) {
        auto* hull = new btConvexHullShape(reinterpret_cast<const btScalar*>(c->meshVerts.data()), n, sizeof(btVector3));
        hull->setMargin(0.01f);
        hull->optimizeConvexHull();
        c->shape.reset(hull);
      } else {
        c->meshData = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c->meshTris.size() / 3), c->meshTris.data(), 3 * static_cast<int>(sizeof(int)), n,
            reinterpret_cast<btScalar*>(c->meshVerts.data()), static_cast<int>(sizeof(btVector3)));
        c->shape = std::make_unique<btBvhTriangleMeshShape>(c->meshData.get(), true);
      }
      break;
    }
    case ShapeType::None:
      c->volume = 0;
      return false;
  }
  return true;
}

void PhysicsWorld::UpdateMaterial(ColliderRecord* c, Actor& actor, btCollisionObject* obj) {
  MaterialOf(c, actor.friction, actor.restitution, actor.frictionCombine, actor.bounceCombine);
  if (obj) {
    obj->setFriction(actor.friction);
    obj->setRestitution(actor.restitution);
  }
  if (c) {
    c->material = c->collider->sharedMaterial.get();
    c->matFriction = actor.friction;
    c->matBounce = actor.restitution;
    c->matFc = actor.frictionCombine;
    c->matBc = actor.bounceCombine;
  }
}

void PhysicsWorld::AddOwnObject(ColliderRecord* c) {
  if (c->object || !c->shape) return;
  Collider* col = c->collider;
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape.get());
  bool trigger = col->isTrigger;
  c->actor.kind = trigger ? ActorKind::Trigger : ActorKind::Static;
  c->actor.body = c->owner;
  c->actor.collider = c;
  c->actor.hasShape = true;
  c->layer = c->actor.layer = col->sceneObject()->layer();
  int flags = obj->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (c->owner) {
    // A trigger that moves with a body: tested every step, like a kinematic body.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setCollisionFlags(flags);
    obj->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    obj->setActivationState(ISLAND_SLEEPING);
  }
  obj->setUserPointer(&c->actor);
  UpdateMaterial(c, c->actor, obj.get());
  Transform* t = col->transform();
  c->lastPos = t->position();
  c->lastRot = t->rotation();
  obj->setWorldTransform(ComFrame(c->lastPos, c->lastRot, c->offset));
  c->object = std::move(obj);
  world_->addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  world_->updateSingleAabb(c->object.get());
}

void PhysicsWorld::RemoveOwnObject(ColliderRecord* c) {
  if (!c->object) return;
  world_->removeCollisionObject(c->object.get());
  c->object.reset();
}

// ------------------------------------------------------------------ bodies

uint64_t PhysicsWorld::ChainStamp(const Transform* t) {
  uint64_t h = 1469598103934665603ull;
  for (const SceneObject* o = t->sceneObject(); o; o = o->parent()) {
    h = (h ^ o->transform()->version()) * 1099511628211ull;
    h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o))) * 1099511628211ull;
  }
  return h;
}

btTransform PhysicsWorld::ComFrame(Vec3 objPos, Quat objRot, Vec3 com) {
  return btTransform(ToBt(objRot), ToBt(objPos + objRot * com));
}

void PhysicsWorld::BodyPose(const BodyRecord* b, Vec3& pos, Quat& rot) {
  const btTransform& tr = b->body->getWorldTransform();
  rot = FromBt(tr.getRotation());
  pos = FromBt(tr.getOrigin()) - rot * b->com;
}

void PhysicsWorld::RebuildBody(BodyRecord* b) {
  b->shapeDirty = false;
  RigidBody* rb = b->rb;
  Transform* t = rb->transform();
  Vec3 pos = t->position();
  Quat rot = t->rotation();
  SceneObject* self = rb->sceneObject();

  std::vector<ColliderRecord*> parts;
  for (ColliderRecord* c : b->solids)
    if (c->shape) parts.push_back(c);
  // Child poses in the body object's frame.
  std::vector<btTransform> poses;
  Vec3 com;
  float volume = 0;
  for (ColliderRecord* c : parts) {
    Collider* col = c->collider;
    if (col->sceneObject() == self) {
      c->relPos = {};
      c->relRot = Quat::Identity();
    } else {
      Transform* ct = col->transform();
      Quat inv = rot.Inverse();
      c->relPos = inv * (ct->position() - pos);
      c->relRot = (inv * ct->rotation()).Normalized();
    }
    Vec3 cp = c->relPos + c->relRot * c->offset;
    poses.emplace_back(ToBt(c->relRot), ToBt(cp));
    float v = std::max(c->volume, 1e-9f);
    com += cp * v;
    volume += v;
  }
  if (volume > 0) com = com / volume;

  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  bool single = parts.size() == 1 && parts[0]->collider->sceneObject() == self;
  if (single) {
    shape = parts[0]->shape.get();
  } else if (!parts.empty()) {
    compound = std::make_unique<btCompoundShape>(parts.size() > 8);
    for (size_t i = 0; i < parts.size(); ++i) {
      btTransform tr = poses[i];
      tr.setOrigin(tr.getOrigin() - ToBt(com));
      compound->addChildShape(tr, parts[i]->shape.get());
    }
    shape = compound.get();
  } else {
    shape = &PlaceholderShape();
    com = {};
  }
  // Solids without a shape (empty meshes) have no child index.
  for (ColliderRecord* c : b->solids) c->childIndex = -1;
  b->children = parts;
  for (size_t i = 0; i < parts.size(); ++i) parts[i]->childIndex = static_cast<int>(i);

  btVector3 inertia(0.1f, 0.1f, 0.1f);
  if (!parts.empty()) shape->calculateLocalInertia(1.0f, inertia);
  b->localInertiaUnit = inertia;
  b->useCompound = !single && !parts.empty();
  b->actor.hasShape = !parts.empty();
  b->actor.layer = self->layer();

  if (!b->body) {
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, shape, inertia);
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserPointer(&b->actor);
    b->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    b->paramsApplied = false;
  } else {
    if (b->inWorld) RemoveBodyFromWorld(b);
    b->body->setCollisionShape(shape);
  }
  b->compound = std::move(compound);  // the old compound is no longer referenced
  b->com = com;
  btTransform tr = ComFrame(pos, rot, com);
  b->body->setWorldTransform(tr);
  b->body->setInterpolationWorldTransform(tr);
  b->lastPos = pos;
  b->lastRot = rot;

  // Material: the first collider's, or per child when they differ.
  ColliderRecord* first = parts.empty() ? nullptr : parts[0];
  UpdateMaterial(first, b->actor, b->body.get());
  bool mixed = false;
  for (ColliderRecord* c : parts)
    if (c->collider->sharedMaterial.get() != (first ? first->collider->sharedMaterial.get() : nullptr)) mixed = true;
  int flags = b->body->getCollisionFlags();
  if (mixed)
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  else
    flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  b->body->setCollisionFlags(flags);

  ApplyBodyParams(b, true);
  AddBodyToWorld(b);
  for (JointRecord* j : b->joints) MarkJointDirty(j);
}

void PhysicsWorld::AddBodyToWorld(BodyRecord* b) {
  if (b->inWorld || !b->body) return;
  world_->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (b->kinematic) b->body->setActivationState(DISABLE_DEACTIVATION);
  b->inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyRecord* b) {
  if (!b->inWorld) return;
  world_->removeRigidBody(b->body.get());
  b->inWorld = false;
}

btRigidBody* PhysicsWorld::EnsureBody(BodyRecord* b) {
  if (!b) return nullptr;
  if (!b->body || b->shapeDirty || !dirtyColliders_.empty()) ProcessDirty();
  return b->body.get();
}

void PhysicsWorld::ApplyBodyParams(BodyRecord* b, bool force) {
  btRigidBody* body = b->body.get();
  if (!body) return;
  RigidBody* rb = b->rb;
  float dt = Time::fixedDeltaTime;
  bool kin = rb->isKinematic;
  bool kinChanged = force || !b->paramsApplied || kin != b->kinematic;
  bool massChanged = kinChanged || rb->mass != b->mass;
  bool dampChanged = force || rb->drag != b->drag || rb->angularDrag != b->angularDrag || dt != b->dampingDt;
  bool consChanged = force || rb->constraints != b->constraints;
  bool gravChanged = massChanged || rb->useGravity != b->useGravity;
  bool ccdChanged = force || rb->collisionDetectionMode != b->ccd;
  if (!(kinChanged || massChanged || dampChanged || consChanged || gravChanged || ccdChanged)) return;

  bool readd = false;
  if (kinChanged) {
    bool wasKinematic = b->kinematic;
    bool switching = b->paramsApplied && kin != wasKinematic;
    if (b->inWorld) {
      RemoveBodyFromWorld(b);
      readd = true;
    }
    int flags = body->getCollisionFlags();
    if (kin)
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
      flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    if (switching) {
      // Either way the body stays where its object is now (animation may have moved it since
      // the last step); a body that becomes dynamic starts at rest.
      Transform* t = rb->transform();
      Vec3 p = t->position();
      Quat q = t->rotation();
      btTransform tr = ComFrame(p, q, b->com);
      body->setWorldTransform(tr);
      body->setInterpolationWorldTransform(tr);
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
      body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
      b->lastPos = p;
      b->lastRot = q;
      b->moveTarget = false;
      b->pendingRotMove = false;
    }
    if (kin) {
      body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body->forceActivationState(ACTIVE_TAG);
      body->setDeactivationTime(0);
    }
    b->kinematic = kin;
  }
  if (massChanged) {
    b->mass = rb->mass;
    if (kin) {
      body->setMassProps(0, btVector3(0, 0, 0));
      // Zero mass marks a body static; a kinematic one must stay in the moving set.
      body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
      float m = std::max(rb->mass, 1e-7f);
      body->setMassProps(m, b->localInertiaUnit * m);
    }
    body->updateInertiaTensor();
  }
  if (dampChanged) {
    b->drag = rb->drag;
    b->angularDrag = rb->angularDrag;
    b->dampingDt = dt;
    body->setDamping(DampingFromDrag(rb->drag, dt), DampingFromDrag(rb->angularDrag, dt));
  }
  if (consChanged) {
    int f = rb->constraints;
    b->constraints = f;
    body->setLinearFactor(btVector3((f & RigidBodyConstraints::FreezePositionX) ? 0 : 1,
                                    (f & RigidBodyConstraints::FreezePositionY) ? 0 : 1,
                                    (f & RigidBodyConstraints::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3((f & RigidBodyConstraints::FreezeRotationX) ? 0 : 1,
                                     (f & RigidBodyConstraints::FreezeRotationY) ? 0 : 1,
                                     (f & RigidBodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (f) {
      // Velocities along newly frozen axes stop at once.
      body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
      body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    }
  }
  if (gravChanged) {
    b->useGravity = rb->useGravity;
    if (rb->useGravity && !kin) {
      body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(ToBt(gravity_));
    } else {
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
  }
  if (ccdChanged) {
    b->ccd = rb->collisionDetectionMode;
    if (rb->collisionDetectionMode != CollisionDetectionMode::Discrete) {
      btVector3 lo, hi;
      body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 ext = (hi - lo) * 0.5f;
      float r = std::max(0.001f, std::min(ext.x(), std::min(ext.y(), ext.z())));
      body->setCcdMotionThreshold(r * 0.5f);
      body->setCcdSweptSphereRadius(r * 0.4f);
    } else {
      body->setCcdMotionThreshold(0);
      body->setCcdSweptSphereRadius(0);
    }
  }
  b->paramsApplied = true;
  if (readd) AddBodyToWorld(b);
  if (!kin && (massChanged || gravChanged || consChanged)) body->activate(true);
}

// ------------------------------------------------------------------ joints

void PhysicsWorld::DestroyConstraint(JointRecord* j) {
  if (j->constraint) {
    world_->removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->dof = nullptr;
  }
  if (j->kind == JointKind::Spring && j->built && j->a && j->b && j->a->body && j->b->body) {
    j->a->body->setIgnoreCollisionCheck(j->b->body.get(), false);
    j->b->body->setIgnoreCollisionCheck(j->a->body.get(), false);
  }
  if (j->a) EraseValue(j->a->joints, j);
  if (j->b) EraseValue(j->b->joints, j);
  j->a = j->b = nullptr;
  j->built = false;
  j->feedbackOn = false;
  j->lastForce = j->lastTorque = {};
}

void PhysicsWorld::DetachJointsOf(BodyRecord* b) {
  std::vector<JointRecord*> list = b->joints;
  for (JointRecord* j : list) {
    DestroyConstraint(j);
    MarkJointDirty(j);
  }
}

namespace {
void FillJointParams(const Joint* jt, JointKind kind, JointParams& p) {
  p.connected = jt->connectedBody.handle();
  p.connectedSet = jt->connectedBody.IsSet();
  p.anchor = jt->anchor;
  p.connectedAnchor = jt->connectedAnchor;
  p.axis = jt->axis;
  p.autoConfigure = jt->autoConfigureConnectedAnchor;
  p.enableCollision = jt->enableCollision;
  std::memset(p.limits, 0, sizeof(p.limits));
  std::memset(p.flags, 0, sizeof(p.flags));
  p.swingAxis = {};
  if (kind == JointKind::Character) {
    auto* c = static_cast<const CharacterJoint*>(jt);
    p.swingAxis = c->swingAxis;
    p.limits[0] = c->lowTwistLimit.limit;
    p.limits[1] = c->highTwistLimit.limit;
    p.limits[2] = c->swing1Limit.limit;
    p.limits[3] = c->swing2Limit.limit;
    p.limits[4] = c->lowTwistLimit.bounciness;
    p.limits[5] = c->highTwistLimit.bounciness;
    p.limits[6] = c->swing1Limit.bounciness;
    p.limits[7] = c->swing2Limit.bounciness;
  } else if (kind == JointKind::Hinge) {
    auto* h = static_cast<const HingeJoint*>(jt);
    p.flags[0] = h->useLimits;
    p.flags[1] = h->useSpring;
    p.flags[2] = h->useMotor;
    p.limits[0] = h->limits.min;
    p.limits[1] = h->limits.max;
    p.limits[2] = h->limits.bounciness;
    p.limits[3] = h->spring.spring;
    p.limits[4] = h->spring.damper;
    p.limits[5] = h->spring.targetPosition;
    p.limits[6] = h->motor.targetVelocity;
    p.limits[7] = h->motor.force;
  }
  // With auto-configuration the connected anchor is an output, not an input.
  if (p.autoConfigure) p.connectedAnchor = {};
}

// A right-handed basis whose first axis is `x` and whose second is as close to `y` as it can.
btMatrix3x3 JointBasis(Vec3 x, Vec3 y) {
  x = x.Normalized();
  if (x.SqrLength() < 0.5f) x = {1, 0, 0};
  y = y - x * Vec3::Dot(x, y);
  if (y.SqrLength() < 1e-8f) {
    Vec3 t = std::fabs(x.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    y = t - x * Vec3::Dot(x, t);
  }
  y = y.Normalized();
  Vec3 z = Vec3::Cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

float Rad(float deg) { return deg * kDeg2Rad; }
}  // namespace

void PhysicsWorld::BuildJoint(JointRecord* j) {
  j->dirty = false;
  DestroyConstraint(j);
  Joint* jt = j->joint;
  if (jt->broken_) return;
  RigidBody* own = jt->GetComponent<RigidBody>();
  BodyRecord* a = own ? own->rec_ : nullptr;
  FillJointParams(jt, j->kind, j->params);
  if (!a) {
    if (!own && !j->warnedNoBody) {
      Log::Warning("Joint on an object without a rigid body does nothing", jt);
      j->warnedNoBody = true;
    }
    return;  // rebuilt when a body appears on the object
  }
  RigidBody* cb = jt->connectedBody.get();
  BodyRecord* b = nullptr;
  if (cb) {
    b = cb->rec_;
    if (!b) return;  // the connected body is not in the world: wait for it
    if (b == a) {
      if (!j->warnedNoBody) Log::Warning("Joint is connected to its own body; it does nothing", jt);
      j->warnedNoBody = true;
      return;
    }
  }
  // Bodies were brought up to date before joints; one that is still missing is retried later.
  if (!a->body || !a->inWorld || (b && (!b->body || !b->inWorld))) return;

  Transform* ta = own->transform();
  Vec3 pa = ta->position();
  Quat qa = ta->rotation();
  Vec3 sa = ta->lossyScale();
  Vec3 anchorObj = Vec3::Scale(sa, jt->anchor);
  Vec3 anchorW = pa + qa * anchorObj;

  Vec3 pb, sb{1, 1, 1};
  Quat qb;
  if (b) {
    Transform* tb = cb->transform();
    pb = tb->position();
    qb = tb->rotation();
    sb = tb->lossyScale();
  }
  if (jt->autoConfigureConnectedAnchor) {
    if (b) {
      Vec3 local = qb.Inverse() * (anchorW - pb);
      jt->connectedAnchor = {std::fabs(sb.x) > 1e-8f ? local.x / sb.x : 0, std::fabs(sb.y) > 1e-8f ? local.y / sb.y : 0,
                             std::fabs(sb.z) > 1e-8f ? local.z / sb.z : 0};
    } else {
      jt->connectedAnchor = anchorW;
    }
  }
  Vec3 connectedObj = b ? Vec3::Scale(sb, jt->connectedAnchor) : jt->connectedAnchor;

  j->a = a;
  j->b = b;
  a->joints.push_back(j);
  if (b) b->joints.push_back(j);
  j->anchorA = ToBt(anchorObj - a->com);
  j->anchorB = b ? ToBt(connectedObj - b->com) : ToBt(connectedObj);
  j->built = true;

  if (j->kind == JointKind::Spring) {
    if (b && !jt->enableCollision) {
      a->body->setIgnoreCollisionCheck(b->body.get(), true);
      b->body->setIgnoreCollisionCheck(a->body.get(), true);
      if (a->body->getBroadphaseHandle() && b->body->getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->removeOverlappingPair(a->body->getBroadphaseHandle(),
                                                                      b->body->getBroadphaseHandle(), dispatcher_.get());
    }
    a->body->activate(true);
    if (b) b->body->activate(true);
    return;
  }

  Vec3 secondary = j->kind == JointKind::Character ? static_cast<CharacterJoint*>(jt)->swingAxis : Vec3{0, 1, 0};
  btMatrix3x3 basis = JointBasis(jt->axis, secondary);
  btTransform frameA(basis, j->anchorA);
  btMatrix3x3 worldBasis = btMatrix3x3(ToBt(qa)) * basis;
  btTransform frameB;
  if (b)
    frameB = btTransform(btMatrix3x3(ToBt(qb)).transpose() * worldBasis, j->anchorB);
  else
    frameB = btTransform(worldBasis, j->anchorB);
  btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();
  bool breakable = std::isfinite(jt->breakForce) || std::isfinite(jt->breakTorque);
  auto finish = [&](std::unique_ptr<btTypedConstraint> made) {
    if (breakable) {
      j->feedback.m_appliedForceBodyA = j->feedback.m_appliedForceBodyB = btVector3(0, 0, 0);
      j->feedback.m_appliedTorqueBodyA = j->feedback.m_appliedTorqueBodyB = btVector3(0, 0, 0);
      made->setJointFeedback(&j->feedback);
      made->enableFeedback(true);
      j->feedbackOn = true;
    }
    world_->addConstraint(made.get(), !jt->enableCollision);
    if (b && !jt->enableCollision && a->body->getBroadphaseHandle() && b->body->getBroadphaseHandle())
      broadphase_->getOverlappingPairCache()->removeOverlappingPair(a->body->getBroadphaseHandle(),
                                                                    b->body->getBroadphaseHandle(), dispatcher_.get());
    a->body->activate(true);
    if (b) b->body->activate(true);
    j->constraint = std::move(made);
  };

  if (j->kind == JointKind::Character) {
    // Bullet's ragdoll joint: an elliptical swing cone around the twist axis (frame x) and a
    // twist range centred on the rest pose. An uneven twist range [low, high] is centred by
    // resting the frames at its middle.
    auto* cj = static_cast<CharacterJoint*>(jt);
    float lo = std::clamp(cj->lowTwistLimit.limit, -177.0f, 177.0f);
    float hi = std::clamp(cj->highTwistLimit.limit, -177.0f, 177.0f);
    if (lo > hi) std::swap(lo, hi);
    float mid = 0.5f * (lo + hi), span = 0.5f * (hi - lo);
    float s1 = std::clamp(std::fabs(cj->swing1Limit.limit), 0.0f, 177.0f);
    float s2 = std::clamp(std::fabs(cj->swing2Limit.limit), 0.0f, 177.0f);
    btTransform restA = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), Rad(kTwistSign * mid)));
    auto cc = std::make_unique<btConeTwistConstraint>(*a->body, rbB, restA, frameB);
    // Span 1 limits the turn about frame z (the second swing), span 2 about frame y.
    cc->setLimit(Rad(s2), Rad(s1), Rad(span), 1.0f, 0.3f, 1.0f);
    for (int axis = 0; axis < 3; ++axis) cc->setParam(BT_CONSTRAINT_ERP, kJointErp, axis);
    finish(std::move(cc));
    return;
  }

  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, rbB, frameA, frameB, RO_XYZ);
  c->setLinearLowerLimit(btVector3(0, 0, 0));
  c->setLinearUpperLimit(btVector3(0, 0, 0));
  // Close positional drift quickly: at Bullet's default rate ragdoll chains visibly sag and
  // stretch for a second after a hard hit.
  for (int axis = 0; axis < 3; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, kJointErp, axis);
  switch (j->kind) {
    case JointKind::Hinge: {
      auto* h = static_cast<HingeJoint*>(jt);
      // Bullet measures the connected side against this body; the joint's angles are this
      // body against the connected side, hence the signs.
      if (h->useLimits) {
        float lo = std::min(h->limits.min, h->limits.max), hi = std::max(h->limits.min, h->limits.max);
        c->setAngularLowerLimit(btVector3(Rad(std::clamp(-hi, -177.0f, 177.0f)), 0, 0));
        c->setAngularUpperLimit(btVector3(Rad(std::clamp(-lo, -177.0f, 177.0f)), 0, 0));
        c->setBounce(3, h->limits.bounciness);
      } else {
        c->setAngularLowerLimit(btVector3(1, 0, 0));  // lower above upper: free
        c->setAngularUpperLimit(btVector3(-1, 0, 0));
      }
      if (h->useSpring) {
        c->enableSpring(3, true);
        c->setStiffness(3, h->spring.spring);
        c->setDamping(3, h->spring.damper);
        c->setEquilibriumPoint(3, Rad(-h->spring.targetPosition));
      }
      if (h->useMotor) {
        c->enableMotor(3, true);
        c->setTargetVelocity(3, Rad(-h->motor.targetVelocity));
        c->setMaxMotorForce(3, h->motor.force);
      }
      break;
    }
    default:
      c->setAngularLowerLimit(btVector3(0, 0, 0));
      c->setAngularUpperLimit(btVector3(0, 0, 0));
      break;
  }
  j->dof = c.get();
  finish(std::move(c));
}

// ------------------------------------------------------------------ sync

void PhysicsWorld::ProcessDirty() {
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
    ColliderRecord* c = dirtyColliders_[i];
    c->inDirtyList = false;
    if (c->needsResolve) {
      c->needsResolve = false;
      ResolveOwner(c);
    }
    if (c->shapeDirty) {
      c->shapeDirty = false;
      RemoveOwnObject(c);  // made again below around the new shape
      BuildShape(c);
      if (c->solid) MarkBodyDirty(c->owner);
    }
    if (!c->solid && !c->object && c->shape) AddOwnObject(c);
  }
  dirtyColliders_.clear();
  for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
    BodyRecord* b = dirtyBodies_[i];
    b->inDirtyList = false;
    if (b->shapeDirty) RebuildBody(b);
  }
  dirtyBodies_.clear();
  for (size_t i = 0; i < dirtyJoints_.size(); ++i) {
    JointRecord* j = dirtyJoints_[i];
    j->inDirtyList = false;
    if (j->dirty) BuildJoint(j);
  }
  dirtyJoints_.clear();
  graveyard_.clear();
}

void PhysicsWorld::ReaddAll() {
  for (auto& b : bodies_)
    if (b->inWorld) {
      RemoveBodyFromWorld(b.get());
      AddBodyToWorld(b.get());
      if (!b->kinematic) b->body->activate(true);  // what it rests on may be gone
    }
  for (auto& c : colliders_)
    if (c->object) {
      world_->removeCollisionObject(c->object.get());
      world_->addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorld::Sync() {
  ProcessDirty();
  if (ProjectSettings::Get().collision != matrix_) {
    matrix_ = ProjectSettings::Get().collision;
    ReaddAll();
  }
  PrePoses();
  ProcessDirty();
}

void PhysicsWorld::PrePoses() {
  // Colliders: field writes, ownership, materials, poses of their own objects.
  ShapeParams p;
  for (auto& cp : colliders_) {
    ColliderRecord* c = cp.get();
    Collider* col = c->collider;
    SceneObject* obj = col->sceneObject();
    // Unmoved transforms are not read: after a write-back they are stale until someone needs
    // them, and recomputing them here would cost more than everything else in this loop.
    uint64_t stamp = ChainStamp(col->transform());
    bool moved = stamp != c->chain;
    c->chain = stamp;
    ShapeParamsOf(c, p, moved);
    if (!(p == c->built)) {
      c->shapeDirty = true;
      MarkColliderDirty(c);
    }
    bool wantTrigger = col->isTrigger;
    bool isTriggerNow = c->owner ? !c->solid : (c->object && c->actor.kind == ActorKind::Trigger);
    if (c->shape && wantTrigger != isTriggerNow && (c->owner || c->object)) {
      RemoveOwnObject(c);
      c->needsResolve = true;
      MarkColliderDirty(c);
    }
    if (moved && (!c->owner || c->owner->rb->sceneObject() != obj)) {
      // Reparenting can give a static or child collider another body.
      BodyRecord* found = nullptr;
      for (SceneObject* o = obj; o && !found; o = o->parent())
        for (size_t i = 0; i < o->componentCount(); ++i) {
          Component* comp = o->componentAt(i);
          if (comp->IsA(RigidBody::StaticClass()) && static_cast<RigidBody*>(comp)->rec_) {
            found = static_cast<RigidBody*>(comp)->rec_;
            break;
          }
        }
      if (found != c->owner) {
        c->needsResolve = true;
        MarkColliderDirty(c);
      }
    }
    const PhysicsMaterial* m = col->sharedMaterial.get();
    bool matChanged = m != c->material ||
                      (m && (m->dynamicFriction != c->matFriction || m->bounciness != c->matBounce ||
                             static_cast<uint8_t>(m->frictionCombine) != c->matFc ||
                             static_cast<uint8_t>(m->bounceCombine) != c->matBc));
    if (c->solid && c->owner) {
      if (matChanged) MarkBodyDirty(c->owner);
      if (moved && obj != c->owner->rb->sceneObject() && c->owner->body && c->owner->useCompound &&
          c->childIndex >= 0) {
        Transform* bt = c->owner->rb->transform();
        Transform* ct = col->transform();
        Quat inv = bt->rotation().Inverse();
        Vec3 rp = inv * (ct->position() - bt->position());
        Quat rr = (inv * ct->rotation()).Normalized();
        if (Differs(rp, c->relPos) || Differs(rr, c->relRot)) {
          c->relPos = rp;
          c->relRot = rr;
          Vec3 pos = rp + rr * c->offset - c->owner->com;
          c->owner->compound->updateChildTransform(c->childIndex, btTransform(ToBt(rr), ToBt(pos)), true);
          if (c->owner->inWorld) world_->updateSingleAabb(c->owner->body.get());
          c->owner->body->activate(true);
        }
      }
    } else if (c->object) {
      if (matChanged) UpdateMaterial(c, c->actor, c->object.get());
      int layer = obj->layer();
      if (layer != c->actor.layer) {
        c->actor.layer = layer;
        world_->removeCollisionObject(c->object.get());
        world_->addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      }
      Transform* t = col->transform();
      Vec3 pos = moved ? t->position() : c->lastPos;
      Quat rot = moved ? t->rotation() : c->lastRot;
      if (Differs(pos, c->lastPos) || Differs(rot, c->lastRot)) {
        c->lastPos = pos;
        c->lastRot = rot;
        c->object->setWorldTransform(ComFrame(pos, rot, c->offset));
        world_->updateSingleAabb(c->object.get());
      }
    }
  }
  // Bodies: field writes, layers, kinematic targets, teleports.
  for (auto& bp : bodies_) {
    BodyRecord* b = bp.get();
    btRigidBody* body = b->body.get();
    if (!body || !b->inWorld) continue;
    RigidBody* rb = b->rb;
    ApplyBodyParams(b, false);
    int layer = rb->sceneObject()->layer();
    if (layer != b->actor.layer) {
      b->actor.layer = layer;
      RemoveBodyFromWorld(b);
      AddBodyToWorld(b);
      if (!b->kinematic) body->activate(true);
    }
    Transform* t = rb->transform();
    uint64_t stamp = ChainStamp(t);
    if (stamp == b->chain && !b->moveTarget) continue;
    b->chain = stamp;
    Vec3 pos = t->position();
    Quat rot = t->rotation();
    if (b->kinematic) {
      if (b->moveTarget) {
        if (!inStep_) continue;  // queries see the pose before the move; the step makes it
        pos = b->movePos;
        if (b->pendingRotMove) rot = b->moveRot;
      }
      if (Differs(pos, b->lastPos) || Differs(rot, b->lastRot)) {
        b->lastPos = pos;
        b->lastRot = rot;
        body->setWorldTransform(ComFrame(pos, rot, b->com));
        world_->updateSingleAabb(body);
      }
    } else if (Differs(pos, b->lastPos) || Differs(rot, b->lastRot)) {
      // Moved by code (or with a parent): teleport, keep the velocity.
      b->lastPos = b->prevPos = pos;
      b->lastRot = b->prevRot = rot;
      b->showingBlend = false;
      btTransform tr = ComFrame(pos, rot, b->com);
      body->setWorldTransform(tr);
      body->setInterpolationWorldTransform(tr);
      body->activate(true);
      world_->updateSingleAabb(body);
    }
  }
  // Joints: field writes (connected body, anchors, axes, limits).
  JointParams jp;
  for (auto& jr : joints_) {
    JointRecord* j = jr.get();
    if (j->joint->broken_) continue;
    FillJointParams(j->joint, j->kind, jp);
    if (!(jp == j->params)) {
      MarkJointDirty(j);
      continue;
    }
    // A connected body that was destroyed: the joint holds on to the world from now on.
    if (j->built && j->b && j->params.connectedSet && !j->joint->connectedBody.get()) MarkJointDirty(j);
    if (!j->built && !j->dirty) {
      // Waiting for a body: retry when both are in the world.
      RigidBody* own = j->joint->GetComponent<RigidBody>();
      RigidBody* cb = j->joint->connectedBody.get();
      if (own && own->rec_ && own->rec_->inWorld && (!cb || (cb->rec_ && cb->rec_->inWorld)) && cb != own)
        MarkJointDirty(j);
    }
  }
}

// ------------------------------------------------------------------ stepping

void PhysicsWorld::ApplySprings(float dt) {
  for (auto& jr : joints_) {
    JointRecord* j = jr.get();
    if (j->kind != JointKind::Spring || !j->built || !j->a) continue;
    auto* sj = static_cast<SpringJoint*>(j->joint);
    btRigidBody* ra = j->a->body.get();
    btRigidBody* rbb = j->b ? j->b->body.get() : nullptr;
    btVector3 pA = ra->getWorldTransform() * j->anchorA;
    btVector3 pB = rbb ? rbb->getWorldTransform() * j->anchorB : j->anchorB;
    btVector3 d = pB - pA;
    float dist = d.length();
    j->lastDistance = dist;
    float lo = std::max(0.0f, sj->minDistance);
    float hi = std::max(lo, sj->maxDistance);
    float x = dist > hi ? dist - hi : (dist < lo ? dist - lo : 0.0f);
    j->lastForce = {};
    if (x == 0.0f) continue;
    btVector3 n = dist > 1e-6f ? d / dist : btVector3(0, 1, 0);
    btVector3 vA = ra->getVelocityInLocalPoint(pA - ra->getCenterOfMassPosition());
    btVector3 vB = rbb ? rbb->getVelocityInLocalPoint(pB - rbb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
    float vrel = (vB - vA).dot(n);
    float invM = ra->computeImpulseDenominator(pA, n) + (rbb ? rbb->computeImpulseDenominator(pB, n) : 0.0f);
    if (invM <= 1e-12f) continue;
    float m = 1.0f / invM;
    float k = std::max(0.0f, sj->spring), c = std::max(0.0f, sj->damper), h = dt;
    // Implicit Euler along the line: stable for any stiffness.
    float P = -(h * k * x + h * (c + h * k) * vrel) * m / (m + h * c + h * h * k);
    btVector3 impulse = n * P;  // on B; A gets the opposite
    if (rbb && rbb->getInvMass() > 0) {
      rbb->applyImpulse(impulse, pB - rbb->getCenterOfMassPosition());
      rbb->activate(true);
    }
    if (ra->getInvMass() > 0) {
      ra->applyImpulse(-impulse, pA - ra->getCenterOfMassPosition());
      ra->activate(true);
    }
    // Pulling anchor to anchor (no slack range), the damper acts on the whole relative motion,
    // or a dragged body would circle its anchor for ever.
    if (hi <= 0) {
      btVector3 vt = (vB - vA) - n * vrel;
      float speed = vt.length();
      if (speed > 1e-6f && c > 0) {
        btVector3 t = vt / speed;
        float invT = ra->computeImpulseDenominator(pA, t) + (rbb ? rbb->computeImpulseDenominator(pB, t) : 0.0f);
        if (invT > 1e-12f) {
          float mt = 1.0f / invT;
          float Pt = -h * c * speed * mt / (mt + h * c);
          btVector3 it = t * Pt;
          if (rbb && rbb->getInvMass() > 0) rbb->applyImpulse(it, pB - rbb->getCenterOfMassPosition());
          if (ra->getInvMass() > 0) ra->applyImpulse(-it, pA - ra->getCenterOfMassPosition());
          impulse += it;
        }
      }
    }
    j->lastForce = FromBt(-impulse / h);
    if (impulse.length() / h > sj->breakForce) {
      sj->broken_ = true;
      DestroyConstraint(j);
      World::Get().Destroy(sj);
    }
  }
}

void PhysicsWorld::WriteBack() {
  writeOrder_.clear();
  bool sorted = true;
  int lastDepth = -1;
  for (auto& bp : bodies_) {
    BodyRecord* b = bp.get();
    if (!b->inWorld || !b->body) continue;
    if (b->kinematic) {
      if (b->moveTarget) {
        // The move happened in this step: the object follows.
        b->moveTarget = false;
        b->pendingRotMove = false;
        Transform* t = b->rb->transform();
        t->SetPositionAndRotation(b->lastPos, b->lastRot);
        b->lastPos = t->position();
        b->lastRot = t->rotation();
      }
      continue;
    }
    if (!b->activeBefore && !b->body->isActive()) continue;
    b->depth = DepthOf(b->rb->sceneObject());
    if (b->depth < lastDepth) sorted = false;
    lastDepth = b->depth;
    writeOrder_.push_back(b);
  }
  // Parents first, so a child body's world pose is written against its parent's new one.
  if (!sorted)
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; });
  for (BodyRecord* b : writeOrder_) {
    Vec3 pos;
    Quat rot;
    BodyPose(b, pos, rot);
    WriteObjectPose(b, pos, rot);
    b->prevPos = b->lastPos;
    b->prevRot = b->lastRot;
    b->lastPos = pos;
    b->lastRot = rot;
    b->writtenStep = stepCount_;
    b->showingBlend = false;
  }
  // Stamps after all writes (a child's includes its parent's new placement). The body's own
  // colliders moved with it and need no second look either.
  for (BodyRecord* b : writeOrder_) {
    b->chain = ChainStamp(b->rb->transform());
    SceneObject* self = b->rb->sceneObject();
    for (ColliderRecord* c : b->children)
      if (c && c->collider->sceneObject() == self) c->chain = b->chain;
  }
}

void PhysicsWorld::WriteObjectPose(BodyRecord* b, Vec3 pos, Quat rot) {
  Transform* t = b->rb->transform();
  Transform* parent = t->parent();
  if (!parent) {
    t->SetLocalPositionAndRotation(pos, rot);
    return;
  }
  Quat pr = parent->rotation();
  Vec3 ps = parent->lossyScale();
  Quat inv = pr.Inverse();
  Vec3 lp;
  if (std::fabs(ps.x - 1) < 1e-6f && std::fabs(ps.y - 1) < 1e-6f && std::fabs(ps.z - 1) < 1e-6f)
    lp = inv * (pos - parent->position());
  else
    lp = parent->InverseTransformPoint(pos);
  t->SetLocalPositionAndRotation(lp, inv * rot);
}

void PhysicsWorld::Interpolate() {
  std::vector<BodyRecord*> list;
  for (auto& bp : bodies_) {
    BodyRecord* b = bp.get();
    if (!b->inWorld || b->kinematic || b->rb->interpolation == RigidBodyInterpolation::None) continue;
    // Only bodies that moved in the latest step; one that stopped gets its real pose back once.
    if (b->writtenStep != stepCount_ && !b->showingBlend) continue;
    list.push_back(b);
  }
  if (list.empty()) return;
  std::stable_sort(list.begin(), list.end(), [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; });
  float dt = Time::fixedDeltaTime;
  // How far the frame is past the last step: the world runs steps while whole ones fit.
  float alpha = dt > 0 ? Clamp01((Time::time - Time::fixedTime) / dt) : 0.0f;
  for (BodyRecord* b : list) {
    Vec3 pos = b->lastPos;
    Quat rot = b->lastRot;
    bool blend = b->writtenStep == stepCount_;
    if (blend && b->rb->interpolation == RigidBodyInterpolation::Interpolate) {
      // One step behind, smoothly: from the pose before the last step to the last one.
      pos = Vec3::Lerp(b->prevPos, b->lastPos, alpha);
      rot = Quat::Slerp(b->prevRot, b->lastRot, alpha);
    } else if (blend && b->rb->interpolation == RigidBodyInterpolation::Extrapolate) {
      float ahead = alpha * dt;
      pos = b->lastPos + FromBt(b->body->getLinearVelocity()) * ahead;
      Vec3 w = FromBt(b->body->getAngularVelocity());
      float angle = w.Length() * ahead;
      if (angle > 1e-6f) rot = (Quat::AngleAxis(angle * kRad2Deg, w) * b->lastRot).Normalized();
    }
    WriteObjectPose(b, pos, rot);
    b->showingBlend = blend;
    // The blended pose is not a move: the next step must not teleport the body to it.
    b->chain = ChainStamp(b->rb->transform());
    SceneObject* self = b->rb->sceneObject();
    for (ColliderRecord* c : b->children)
      if (c && c->collider->sceneObject() == self) c->chain = b->chain;
  }
}

void PhysicsWorld::CheckBreaks() {
  std::vector<JointRecord*> broken;
  for (auto& jr : joints_) {
    JointRecord* j = jr.get();
    if (!j->constraint || !j->feedbackOn) continue;
    Vec3 f = FromBt(j->feedback.m_appliedForceBodyA);
    btVector3 r = j->a->body->getWorldTransform().getBasis() * j->anchorA;
    Vec3 tq = FromBt(j->feedback.m_appliedTorqueBodyA - r.cross(j->feedback.m_appliedForceBodyA));
    j->lastForce = f;
    j->lastTorque = tq;
    if (f.Length() > j->joint->breakForce || tq.Length() > j->joint->breakTorque) broken.push_back(j);
  }
  for (JointRecord* j : broken) {
    j->joint->broken_ = true;
    DestroyConstraint(j);
    World::Get().Destroy(j->joint);
  }
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0 || inStep_) return;
  inStep_ = true;
  ++stepCount_;
  Sync();
  for (auto& bp : bodies_) {
    BodyRecord* b = bp.get();
    if (!b->body || !b->inWorld) continue;
    b->activeBefore = b->body->isActive();
    b->preLin = b->body->getLinearVelocity();
    b->preAng = b->body->getAngularVelocity();
  }
  ApplySprings(dt);
  auto oldFriction = gCalculateCombinedFrictionCallback;
  auto oldRestitution = gCalculateCombinedRestitutionCallback;
  auto oldAdded = gContactAddedCallback;
  gCalculateCombinedFrictionCallback = &CombineFriction;
  gCalculateCombinedRestitutionCallback = &CombineRestitution;
  gContactAddedCallback = &ContactAdded;
  world_->stepSimulation(dt, 0);
  gCalculateCombinedFrictionCallback = oldFriction;
  gCalculateCombinedRestitutionCallback = oldRestitution;
  gContactAddedCallback = oldAdded;
  WriteBack();
  CheckBreaks();
  inStep_ = false;
  DispatchContacts();
}

// ------------------------------------------------------------------ contacts

ColliderRecord* PhysicsWorld::ColliderOf(const Actor* a, int childIndex) {
  if (!a) return nullptr;
  if (a->kind != ActorKind::Body) return a->collider;
  const BodyRecord* b = a->body;
  if (!b || b->children.empty()) return nullptr;
  if (!b->useCompound) return b->children[0];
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

PhysicsWorld::PairSlot* PhysicsWorld::FindPair(uint64_t key, bool insert) {
  if (insert && (pairCount_ + 1) * 2 > pairs_.size()) RehashPairs(pairs_.size() * 2);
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
struct PendingContact {
  Ref<Collider> c0, c1;
  bool trigger = false;
  Vec3 point, normal0, relVel0;
};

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
  std::vector<Ref<Component>> receivers;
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
}  // namespace

void PhysicsWorld::DispatchContacts() {
  if (pairs_.empty()) RehashPairs(1024);
  if (pairCount_ * 2 > pairs_.size()) {
    size_t live = 0;
    for (const PairSlot& s : pairs_)
      if (s.key && s.stamp + 1 >= stepCount_) ++live;
    size_t cap = 1024;
    while (cap < live * 4) cap *= 2;
    RehashPairs(cap);
  }
  std::vector<PendingContact> events;
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    const Actor* a0 = ActorOf(m->getBody0());
    const Actor* a1 = ActorOf(m->getBody1());
    if (!a0 || !a1) continue;
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderRecord* c0 = ColliderOf(a0, pt.m_index0);
      ColliderRecord* c1 = ColliderOf(a1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // A pair touches while its manifold holds a point: Bullet makes points within a small
      // distance (the solver already acts on them, so this is the step of the impact) and keeps
      // them until the shapes part by more than that, so a resting body that jitters does not
      // begin again every few steps.
      uint64_t key = PairKey(c0->id, c1->id);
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
