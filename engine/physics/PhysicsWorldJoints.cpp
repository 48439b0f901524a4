// Physics world: Bullet constraints for the joint components.
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine::physics_detail {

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
  if (j->feedbackOn) --feedbackJoints_;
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

namespace {

constexpr float kJointErp = 0.8f;
// Bullet twists frame B against frame A; the joint measures its own body against the other.
constexpr float kTwistSign = -1.0f;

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

// Two bodies that must not collide any more: their broadphase pair goes now, with its manifold
// (and its contact, which ends).
void PhysicsWorld::ForgetPair(BodyRecord* a, BodyRecord* b) {
  ContactWatch watch(this);
  broadphase_->getOverlappingPairCache()->removeOverlappingPair(a->body->getBroadphaseHandle(),
                                                                b->body->getBroadphaseHandle(), dispatcher_.get());
}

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
      if (a->body->getBroadphaseHandle() && b->body->getBroadphaseHandle()) ForgetPair(a, b);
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
      if (!j->feedbackOn) ++feedbackJoints_;
      j->feedbackOn = true;
    }
    world_->addConstraint(made.get(), !jt->enableCollision);
    if (b && !jt->enableCollision && a->body->getBroadphaseHandle() && b->body->getBroadphaseHandle()) ForgetPair(a, b);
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
    auto cc = std::make_unique<Pooled<btConeTwistConstraint>>(*a->body, rbB, restA, frameB);
    // Span 1 limits the turn about frame z (the second swing), span 2 about frame y.
    cc->setLimit(Rad(s2), Rad(s1), Rad(span), 1.0f, 0.3f, 1.0f);
    for (int axis = 0; axis < 3; ++axis) cc->setParam(BT_CONSTRAINT_ERP, kJointErp, axis);
    finish(std::move(cc));
    return;
  }

  auto c = std::make_unique<Pooled<btGeneric6DofSpring2Constraint>>(*a->body, rbB, frameA, frameB, RO_XYZ);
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

}  // namespace engine::physics_detail
