// The physics world: its Bullet objects, the records of enabled components, which body each
// collider belongs to, and bringing structural changes up to date. Shapes and bodies are built
// in PhysicsWorldBodies.cpp, joints in PhysicsWorldJoints.cpp, the step and its write-back in
// PhysicsWorldStep.cpp, contact events in PhysicsWorldContacts.cpp; queries are in Physics.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cstring>

#include "engine/core/Bits.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine::physics_detail {

namespace {

// Broadphase filter: layers, own parts, and pairs where neither side has a body. Bullet asks
// it for every overlapping candidate of a moved object on every step, so it stays small; pairs
// of jointed bodies are left to the dispatcher, which skips them before the narrow phase.
struct LayerFilter : btOverlapFilterCallback {
  const std::array<uint32_t, 32>* matrix;
  explicit LayerFilter(const std::array<uint32_t, 32>* m) : matrix(m) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
    if (g0 & g1 & kGroupTagged) {
      if (!(g0 & g1 & kGroupHasShape)) return false;
      // Two bodies' own objects are two bodies; anything else may be a body's attached trigger.
      if (g0 & g1 & kGroupBody) return ((*matrix)[g0 & 31] >> (g1 & 31)) & 1u;
    }
    const Actor* a = ActorOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Actor* b = ActorOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b || !a->hasShape || !b->hasShape) return false;
    if (a->body == b->body) return false;  // also: neither has a body
    return ((*matrix)[a->layer & 31] >> (b->layer & 31)) & 1u;
  }
};

const bool kRegistered = [] {
  World::Get().AddSystem(Phase::Fixed, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime); });
  // After the frame steps (which see the step's poses), before late steps and drawing.
  World::Get().AddSystem(Phase::Routines, [] { PhysicsWorld::Get().Interpolate(); });
  World::Get().AddResetHook([] { PhysicsWorld::Get().Reset(); });
  return true;
}();

}  // namespace

bool JointParams::operator==(const JointParams& o) const {
  auto sameBits = [](const float* a, const float* b, size_t n) {  // as memcmp, without the call
    for (size_t i = 0; i < n; ++i)
      if (BitCast<uint32_t>(a[i]) != BitCast<uint32_t>(b[i])) return false;
    return true;
  };
  if (!(connected == o.connected && connectedSet == o.connectedSet && autoConfigure == o.autoConfigure &&
        enableCollision == o.enableCollision && sameBits(limits, o.limits, 8) && flags[0] == o.flags[0] &&
        flags[1] == o.flags[1] && flags[2] == o.flags[2]))
    return false;
  // Vectors: the same bits (the usual case, nothing written) or within rounding.
  auto near = [](const Vec3& a, const Vec3& b) {
    using Bits = std::array<uint32_t, 3>;
    return BitCast<Bits>(a) == BitCast<Bits>(b) || !Differs(a, b);
  };
  return near(anchor, o.anchor) && near(connectedAnchor, o.connectedAnchor) && near(axis, o.axis) &&
         near(swingAxis, o.swingAxis);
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
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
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
  feedbackJoints_ = springJoints_ = 0;
  kinematicBodies_ = interpolatingBodies_ = 0;
  blendsShown_ = false;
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
  found_.clear();
  manifoldPairs_.Clear();
  compoundBodies_ = 0;
  contactsFound_ = true;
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
  rec->sceneObject = rb->sceneObject();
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
  for (auto& other : bodies_)
    if (other->parentBody == b || other->bodyAbove == b) {
      other->parentBody = nullptr;
      other->bodyAbove = nullptr;
      other->depthChain = 0;  // looked up again
    }
  EraseValue(writeOrder_, b);
  if (b->kinematic) --kinematicBodies_;
  if (b->interpolates) --interpolatingBodies_;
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
  rec->sceneObject = col->sceneObject();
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
  if (rec->kind == JointKind::Spring) ++springJoints_;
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
  if (j->kind == JointKind::Spring) --springJoints_;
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
  BodyRecord* found = BodyAtOrAbove(col->sceneObject());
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
    c->owner->firstChild = c->owner->children.empty() ? nullptr : c->owner->children[0];
    c->owner->firstChildId = c->owner->firstChild ? c->owner->firstChild->id : 0;
    MarkBodyDirty(c->owner);
  }
  RemoveOwnObject(c);
  c->owner = nullptr;
  c->solid = false;
  c->childIndex = -1;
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
      ContactWatch watch(this);
      world_->removeCollisionObject(c->object.get());
      world_->addCollisionObject(c->object.get(), FilterGroupOf(c->actor), btBroadphaseProxy::AllFilter);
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

}  // namespace engine::physics_detail
