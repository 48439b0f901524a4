/*
 * Moves, pushes and queries one scene object through its Bullet body, with the component's fields
 * as the settings. Most calls pass through Live, which finds or builds the body and applies the
 * current fields, so even a read can create a body or change its parameters. Writes of velocity,
 * force and sleep state go through Dynamic, which turns them into no-ops on a kinematic body or
 * one outside the world. Without a body, pose calls fall back to the transform and velocities read
 * as zero.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::PhysicsWorld;
using physics_detail::ToBt;

// The plain fields are registered as members, so writing one runs no setter, while the two
// velocities go through their accessor pairs.
SMK_REGISTER(RigidBody, "Engine.RigidBody") {
  SMK_FIELD(mass);
  SMK_FIELD(drag);
  SMK_FIELD(angularDrag);
  SMK_FIELD(useGravity);
  SMK_FIELD(isKinematic);
  SMK_FIELD(constraints);
  SMK_FIELD(interpolation);
  SMK_FIELD(collisionDetectionMode);
  r.Property("velocity", &RigidBody::velocity, &RigidBody::SetVelocity);
  r.Property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::SetAngularVelocity);
  r.Method("WakeUp", &RigidBody::WakeUp);
  r.Method("Sleep", &RigidBody::Sleep);
  r.Method("SetKinematic", &RigidBody::SetKinematic);
  r.Method("SetUseGravity", &RigidBody::SetUseGravity);
}

namespace {
// The body as Bullet has it, with direct field writes since the last step taken over first
// (code that sets `isKinematic = false` and then pushes expects the push to count).
btRigidBody* Live(const RigidBody* rb) {
  // The record exists only while the world holds this component, so callers must expect null.
  if (!rb->record()) return nullptr;
  PhysicsWorld& w = PhysicsWorld::Get();
  btRigidBody* b = w.EnsureBody(rb->record());
  if (b) w.ApplyBodyParams(rb->record(), false);
  return b;
}
// A body that forces act on: built, in the world and dynamic.
btRigidBody* Dynamic(const RigidBody* rb) {
  btRigidBody* b = Live(rb);
  // The kinematic flag is read from the record after Live has run, so a direct write of
  // isKinematic already counts here.
  if (!b || rb->record()->kinematic || !rb->record()->inWorld) return nullptr;
  return b;
}
}  // namespace

RigidBody::~RigidBody() {
  if (rec_) PhysicsWorld::Get().RemoveBody(this);
}

void RigidBody::OnEnabled() { PhysicsWorld::Get().AddBody(this); }
void RigidBody::OnDisabled() { PhysicsWorld::Get().RemoveBody(this); }

void RigidBody::SetMass(float m) {
  mass = m;
  if (rec_) PhysicsWorld::Get().ApplyBodyParams(rec_, false);
}
void RigidBody::SetDrag(float d) {
  drag = d;
  if (rec_) PhysicsWorld::Get().ApplyBodyParams(rec_, false);
}
void RigidBody::SetAngularDrag(float d) {
  angularDrag = d;
  if (rec_) PhysicsWorld::Get().ApplyBodyParams(rec_, false);
}
void RigidBody::SetUseGravity(bool g) {
  useGravity = g;
  if (rec_) PhysicsWorld::Get().ApplyBodyParams(rec_, false);
}
void RigidBody::SetKinematic(bool k) {
  isKinematic = k;
  // The field has to be set before Live, because Live itself applies the fields to the body.
  if (Live(this)) PhysicsWorld::Get().ApplyBodyParams(rec_, false);
}
void RigidBody::SetConstraints(int flags) {
  constraints = flags;
  if (rec_) PhysicsWorld::Get().ApplyBodyParams(rec_, false);
}
// Only stored: unlike the other setters, nothing is pushed to the Bullet body.
void RigidBody::SetInterpolation(int mode) { interpolation = mode; }
void RigidBody::SetCollisionDetectionMode(int mode) {
  collisionDetectionMode = mode;
  if (rec_) PhysicsWorld::Get().ApplyBodyParams(rec_, false);
}

Vec3 RigidBody::velocity() const {
  btRigidBody* b = Live(this);
  return b ? FromBt(b->getLinearVelocity()) : Vec3{};
}
void RigidBody::SetVelocity(Vec3 v) {
  if (btRigidBody* b = Dynamic(this)) {
    // The factor scales each world axis, so velocity (3, 4, 5) with factor (1, 0, 1) becomes (3,
    // 0, 5).
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    b->activate(true);
  }
}
Vec3 RigidBody::angularVelocity() const {
  btRigidBody* b = Live(this);
  return b ? FromBt(b->getAngularVelocity()) : Vec3{};
}
void RigidBody::SetAngularVelocity(Vec3 w) {
  if (btRigidBody* b = Dynamic(this)) {
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
  }
}

Vec3 RigidBody::position() const {
  if (Live(this)) {
    Vec3 p;
    Quat q;
    PhysicsWorld::BodyPose(rec_, p, q);
    return p;
  }
  return transform() ? transform()->position() : Vec3{};
}
Quat RigidBody::rotation() const {
  if (Live(this)) {
    Vec3 p;
    Quat q;
    PhysicsWorld::BodyPose(rec_, p, q);
    return q;
  }
  return transform() ? transform()->rotation() : Quat{};
}
Vec3 RigidBody::worldCenterOfMass() const {
  if (btRigidBody* b = Live(this)) return FromBt(b->getCenterOfMassPosition());
  return transform() ? transform()->position() : Vec3{};
}

void RigidBody::MovePosition(Vec3 p) {
  btRigidBody* b = Live(this);
  if (!b) {
    if (transform()) transform()->SetPosition(p);
    return;
  }
  if (rec_->kinematic) {
    // With no move pending, a rotation flag left from an earlier move is cleared. If MoveRotation
    // came first, its target is kept and both apply together.
    if (!rec_->moveTarget) rec_->pendingRotMove = false;
    rec_->moveTarget = true;
    rec_->movePos = p;
    return;
  }
  transform()->SetPosition(p);
  Quat q = transform()->rotation();
  // Both stored poses become the new one, so no blend can run from the old place to the new.
  rec_->lastPos = rec_->prevPos = transform()->position();
  rec_->lastRot = rec_->prevRot = q;
  rec_->showingBlend = false;
  // Bullet places a body by its centre of mass, so the object's pose is converted first.
  btTransform tr = PhysicsWorld::ComFrame(rec_->lastPos, q, rec_->com);
  b->setWorldTransform(tr);
  b->setInterpolationWorldTransform(tr);
  b->activate(true);
  // Refreshes the broadphase box now, so queries made before the next step find the body at its
  // new place.
  if (rec_->inWorld) PhysicsWorld::Get().world()->updateSingleAabb(b);
}

void RigidBody::MoveRotation(Quat q) {
  btRigidBody* b = Live(this);
  if (!b) {
    if (transform()) transform()->SetRotation(q);
    return;
  }
  if (rec_->kinematic) {
    // A rotation on its own needs a position target too, so the current one is used. A target
    // already set by MovePosition stays.
    if (!rec_->moveTarget) rec_->movePos = transform()->position();
    rec_->moveTarget = true;
    rec_->pendingRotMove = true;
    rec_->moveRot = q.Normalized();
    return;
  }
  transform()->SetRotation(q);
  rec_->lastPos = rec_->prevPos = transform()->position();
  rec_->lastRot = rec_->prevRot = transform()->rotation();
  rec_->showingBlend = false;
  btTransform tr = PhysicsWorld::ComFrame(rec_->lastPos, rec_->lastRot, rec_->com);
  b->setWorldTransform(tr);
  b->setInterpolationWorldTransform(tr);
  b->activate(true);
  if (rec_->inWorld) PhysicsWorld::Get().world()->updateSingleAabb(b);
}

bool RigidBody::IsSleeping() const {
  btRigidBody* b = Live(this);
  if (!b || rec_->kinematic) return false;
  // A body that has merely asked to sleep still counts as awake.
  return b->getActivationState() == ISLAND_SLEEPING;
}
void RigidBody::WakeUp() {
  if (btRigidBody* b = Dynamic(this)) b->activate(true);
}
void RigidBody::Sleep() {
  if (btRigidBody* b = Dynamic(this)) {
    // Velocities are cleared first, so the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* b = Dynamic(this);
  if (!b) return;
  btVector3 f = ToBt(force);
  // Bullet divides by mass, so multiplying by it first cancels it: at mass 4, acceleration 3
  // becomes force 12 and yields 3 again. Zero inverse mass gives 0, and those modes then add
  // nothing.
  float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * m); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * m); break;
  }
  b->activate(true);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* b = Dynamic(this);
  if (!b) return;
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Whatever the inertia: torque = I * alpha, with I in world axes.
    const btMatrix3x3& r = b->getWorldTransform().getBasis();
    // The inertia is held per body axis, so the vector is turned into body axes, scaled per axis
    // and turned back. With unit inertia 0.4 and mass 5, an angular acceleration of 3 needs torque
    // 2 * 3 = 6.
    btVector3 local = r.transpose() * t;
    btVector3 inertia = rec_->localInertiaUnit * (1.0f / b->getInvMass());
    t = r * (local * inertia);
  }
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: b->applyTorque(t); break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: b->applyTorqueImpulse(t); break;
  }
  b->activate(true);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
  btRigidBody* b = Dynamic(this);
  if (!b) return;
  btVector3 f = ToBt(force);
  // Lever arm from the centre of mass, in world axes. An arm of (0, 2, 0) and force (3, 0, 0) add
  // torque (0, 0, -6).
  btVector3 rel = ToBt(worldPosition) - b->getCenterOfMassPosition();
  float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * m, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * m, rel); break;
  }
  b->activate(true);
}

void RigidBody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
  // Uses the physics rotation, not the transform's, which may be showing a blended pose.
  AddForce(rotation() * localForce, mode);
}

}  // namespace engine
