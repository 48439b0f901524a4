/*
 * Registers the joint types and links each joint component to its constraint record in the physics
 * world. Enabling adds the joint, and disabling or destroying it removes it. Setters here store
 * the new value and mark the record dirty, so several changes in a row can share one rebuild. The
 * read-outs work from the record and give zero when there is nothing built to measure.
 */
#include "engine/physics/Joints.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::PhysicsWorld;

SMK_REGISTER(SoftJointLimit, "Engine.SoftJointLimit") {
  SMK_FIELD(limit);
  SMK_FIELD(bounciness);
  SMK_FIELD(contactDistance);
}
SMK_REGISTER(JointLimits, "Engine.JointLimits") {
  SMK_FIELD(min);
  SMK_FIELD(max);
  SMK_FIELD(bounciness);
}
SMK_REGISTER(JointSpring, "Engine.JointSpring") {
  SMK_FIELD(spring);
  SMK_FIELD(damper);
  SMK_FIELD(targetPosition);
}
SMK_REGISTER(JointMotor, "Engine.JointMotor") {
  SMK_FIELD(targetVelocity);
  SMK_FIELD(force);
  SMK_FIELD(freeSpin);
}

SMK_REGISTER(Joint, "Engine.Joint") {
  SMK_FIELD(connectedBody);
  SMK_FIELD(anchor);
  SMK_FIELD(connectedAnchor);
  SMK_FIELD(autoConfigureConnectedAnchor);
  SMK_FIELD(axis);
  SMK_FIELD(breakForce);
  SMK_FIELD(breakTorque);
  SMK_FIELD(enableCollision);
}
SMK_REGISTER(SpringJoint, "Engine.SpringJoint") {
  SMK_FIELD(spring);
  SMK_FIELD(damper);
  SMK_FIELD(minDistance);
  SMK_FIELD(maxDistance);
  SMK_FIELD(tolerance);
}
SMK_REGISTER(CharacterJoint, "Engine.CharacterJoint") {
  SMK_FIELD(swingAxis);
  SMK_FIELD(lowTwistLimit);
  SMK_FIELD(highTwistLimit);
  SMK_FIELD(swing1Limit);
  SMK_FIELD(swing2Limit);
}
SMK_REGISTER(FixedJoint, "Engine.FixedJoint") {}
SMK_REGISTER(HingeJoint, "Engine.HingeJoint") {
  SMK_FIELD(useLimits);
  SMK_FIELD(limits);
  SMK_FIELD(useSpring);
  SMK_FIELD(spring);
  SMK_FIELD(useMotor);
  SMK_FIELD(motor);
}

Joint::~Joint() {
  if (rec_) PhysicsWorld::Get().RemoveJoint(this);
}

void Joint::OnEnabled() { PhysicsWorld::Get().AddJoint(this); }
void Joint::OnDisabled() { PhysicsWorld::Get().RemoveJoint(this); }

void Joint::MarkDirty() {
  // Without a record there is nothing to rebuild; the fields keep the new values.
  if (rec_) PhysicsWorld::Get().MarkJointDirty(rec_);
}

void Joint::SetConnectedBody(RigidBody* b) {
  connectedBody = b;
  MarkDirty();
}
void Joint::SetAnchor(Vec3 a) {
  anchor = a;
  MarkDirty();
}
void Joint::SetConnectedAnchor(Vec3 a) {
  connectedAnchor = a;
  MarkDirty();
}
void Joint::SetAxis(Vec3 a) {
  axis = a;
  MarkDirty();
}
void Joint::SetEnableCollision(bool e) {
  enableCollision = e;
  MarkDirty();
}
void Joint::SetAutoConfigureConnectedAnchor(bool a) {
  autoConfigureConnectedAnchor = a;
  MarkDirty();
}

RigidBody* Joint::body() const { return GetComponent<RigidBody>(); }

bool Joint::isConnected() const {
  // Pending changes are applied first, so the answer reflects the latest setters and not the
  // constraint from before them.
  if (rec_ && rec_->dirty) PhysicsWorld::Get().ProcessDirty();
  return rec_ && rec_->built;
}
Vec3 Joint::currentForce() const { return rec_ ? rec_->lastForce : Vec3{}; }
Vec3 Joint::currentTorque() const { return rec_ ? rec_->lastTorque : Vec3{}; }

float SpringJoint::currentDistance() const {
  const physics_detail::JointRecord* j = record();
  // Anchors can only be placed in the world once the constraint is built and this side has a
  // Bullet body.
  if (!j || !j->built || !j->a || !j->a->body) return 0;
  btVector3 pA = j->a->body->getWorldTransform() * j->anchorA;
  // With a connected body anchorB is local to it and needs its transform; without one it is
  // already a world point. Anchors at (0,0,0) and (3,4,0) give 5.
  btVector3 pB = j->b && j->b->body ? j->b->body->getWorldTransform() * j->anchorB : j->anchorB;
  return (pB - pA).length();
}

CharacterJoint::CharacterJoint() {
  // SoftJointLimit starts at 0, which would leave no room to move. These defaults allow twist from
  // -20 to 70 degrees and 40 degrees of swing either way.
  lowTwistLimit.limit = -20;
  highTwistLimit.limit = 70;
  swing1Limit.limit = 40;
  swing2Limit.limit = 40;
}

void CharacterJoint::SetSwingAxis(Vec3 a) {
  swingAxis = a;
  MarkDirty();
}

void CharacterJoint::SetLimits(float lowTwist, float highTwist, float swing1, float swing2) {
  // Only the angles are replaced; bounciness and contactDistance of each limit stay. One MarkDirty
  // after the last write covers all four.
  lowTwistLimit.limit = lowTwist;
  highTwistLimit.limit = highTwist;
  swing1Limit.limit = swing1;
  swing2Limit.limit = swing2;
  MarkDirty();
}

float HingeJoint::angle() const {
  const physics_detail::JointRecord* j = record();
  if (!j || !j->dof) return 0;
  // getAngle reads values cached by the constraint, so they are refreshed from the present body
  // transforms first.
  j->dof->calculateTransforms();
  // Bullet measures the connected side against this body; the joint reports the opposite.
  return -j->dof->getAngle(0) * kRad2Deg;
}

float HingeJoint::velocity() const {
  const physics_detail::JointRecord* j = record();
  if (!j || !j->dof) return 0;
  j->dof->calculateTransforms();
  btVector3 axisW = j->dof->getAxis(0);
  btVector3 wa = j->a->body->getAngularVelocity();
  btVector3 wb = j->b ? j->b->body->getAngularVelocity() : btVector3(0, 0, 0);
  // Only the part of the relative spin along the hinge axis counts. With this body at 2 rad/s and
  // the other at 0.5 rad/s about it, the result is 1.5 rad/s, about 86 degrees per second. A joint
  // to the world uses zero for the other side.
  return (wa - wb).dot(axisW) * kRad2Deg;
}

}  // namespace engine
