// Physics world: taking over component and transform changes before a step, the step itself,
// writing poses back to transforms, interpolation and joint breaks.
#include <algorithm>
#include <cmath>

#include "engine/core/Scratch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine::physics_detail {

namespace {

bool IsUnit(Vec3 s) { return std::fabs(s.x - 1) < 1e-6f && std::fabs(s.y - 1) < 1e-6f && std::fabs(s.z - 1) < 1e-6f; }

int DepthOf(const SceneObject* o) {
  int d = 0;
  for (const SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent()) ++d;
  return d;
}

}  // namespace

void PhysicsWorld::PrePoses() {
  // Colliders: field writes, ownership, materials, poses of their own objects.
  ++syncSerial_;  // no transform is written during this pass
  ShapeParams p;
  const size_t nc = colliders_.size();
  for (size_t i = 0; i < nc; ++i) {
    if (i + 16 < nc) Prefetch(colliders_[i + 16].get(), 256);
    if (i + 8 < nc) {
      const ColliderRecord* f = colliders_[i + 8].get();
      Prefetch(f->collider, 192);
      Prefetch(f->sceneObject, sizeof(SceneObject));
      Prefetch(f->owner, 128);
    }
    if (i + 4 < nc) Prefetch(colliders_[i + 4]->sceneObject->transform(), sizeof(Transform));
    ColliderRecord* c = colliders_[i].get();
    Collider* col = c->collider;
    SceneObject* obj = col->sceneObject();
    // Unmoved transforms are not read: after a write-back they are stale until someone needs
    // them, and recomputing them here would cost more than everything else in this loop.
    uint64_t stamp;
    bool moved;
    BodyRecord* ob = c->owner;
    if (ob && ob->sceneObject == c->sceneObject) {
      // The same transform as its body's: the body's loop below uses the stamp taken here, and
      // the body's own stamp says whether anything but the body moved it (the write-back
      // stamps the body, not each of its colliders).
      stamp = StampInPass(ob);
      moved = stamp != ob->chain;
    } else {
      stamp = ChainStamp(col->transform());
      moved = stamp != c->chain;
    }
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
      if (BodyAtOrAbove(obj) != c->owner) {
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
        ContactWatch watch(this);
        world_->removeCollisionObject(c->object.get());
        world_->addCollisionObject(c->object.get(), FilterGroupOf(c->actor), btBroadphaseProxy::AllFilter);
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
  const size_t nb = bodies_.size();
  for (size_t i = 0; i < nb; ++i) {
    if (i + 16 < nb) Prefetch(bodies_[i + 16].get(), 192);
    if (i + 8 < nb) {
      const BodyRecord* f = bodies_[i + 8].get();
      Prefetch(f->rb, sizeof(RigidBody));
      Prefetch(f->sceneObject, sizeof(SceneObject));
    }
    if (i + 4 < nb && bodies_[i + 4]->stampSync != syncSerial_)
      Prefetch(bodies_[i + 4]->sceneObject->transform(), sizeof(Transform));
    BodyRecord* b = bodies_[i].get();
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
    uint64_t stamp = StampInPass(b);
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
  const size_t nj = joints_.size();
  for (size_t i = 0; i < nj; ++i) {
    if (i + 16 < nj) Prefetch(joints_[i + 16].get(), 192);
    if (i + 8 < nj) Prefetch(joints_[i + 8]->joint, sizeof(CharacterJoint));
    JointRecord* j = joints_[i].get();
    if (j->joint->broken_) continue;
    FillJointParams(j->joint, j->kind, jp);
    if (!(jp == j->params)) {
      MarkJointDirty(j);
      continue;
    }
    // A connected body that goes (destroyed or switched off) takes the joint apart on its way
    // out (DetachJointsOf), and the rebuilt joint holds on to the world.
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
  if (springJoints_ == 0) return;
  const size_t nj = joints_.size();
  for (size_t i = 0; i < nj; ++i) {
    if (i + 8 < nj) Prefetch(joints_[i + 8].get());
    JointRecord* j = joints_[i].get();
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
  const size_t nb = bodies_.size();
  for (size_t i = 0; i < nb; ++i) {
    if (i + 32 < nb) Prefetch(bodies_[i + 32].get());
    if (i + 16 < nb) Prefetch(bodies_[i + 16]->body.get(), 256);  // activation state
    BodyRecord* b = bodies_[i].get();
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
    // The chain stamp changes with any reparenting above the body, and so does the depth.
    if (b->depthChain != b->chain || b->depthChain == 0) {
      b->depth = DepthOf(b->sceneObject);
      b->depthChain = b->chain;
      b->parentBody = nullptr;
      b->parentUnitScale = false;
      b->bodyAbove = nullptr;
      if (SceneObject* po = b->sceneObject->parent()) {
        b->parentUnitScale = IsUnit(po->transform()->lossyScale());
        b->parentBody = BodyOn(po);
        b->bodyAbove = BodyAtOrAbove(po);
      }
    }
    // The list's own order serves while every body comes after the bodies above it (a body is
    // usually made after the one it hangs under); else they are sorted by depth.
    if (b->bodyAbove && b->bodyAbove->index > b->index) sorted = false;
    writeOrder_.push_back(b);
  }
  // Parents first, so a child body's world pose is written against its parent's new one.
  if (!sorted) SortByDepth(writeOrder_);
  const size_t nw = writeOrder_.size();
  for (size_t i = 0; i < nw; ++i) {
    if (i + 16 < nw) Prefetch(writeOrder_[i + 16], 320);
    if (i + 8 < nw) {
      const BodyRecord* f = writeOrder_[i + 8];
      Prefetch(f->body.get(), 128);  // world transform
      Prefetch(f->sceneObject, sizeof(SceneObject));
    }
    if (i + 4 < nw) {
      const BodyRecord* f = writeOrder_[i + 4];
      Prefetch(f->sceneObject->transform(), sizeof(Transform));
    }
    BodyRecord* b = writeOrder_[i];
    Vec3 pos;
    Quat rot;
    BodyPose(b, pos, rot);
    const BodyRecord* pb = b->parentBody;
    bool underWritten = pb && pb->writtenStep == stepCount_ && pb->sceneObject == b->sceneObject->parent();
    if (underWritten && b->parentUnitScale) {
      // The parent object's pose is the one its body was given just now: the local pose follows
      // from it without making the parent transform recompute its world values.
      Quat inv = pb->lastRot.Inverse();
      b->sceneObject->transform()->SetLocalPositionAndRotation(inv * (pos - pb->lastPos), inv * rot);
    } else {
      WriteObjectPose(b, pos, rot);
    }
    b->prevPos = b->lastPos;
    b->prevRot = b->lastRot;
    b->lastPos = pos;
    b->lastRot = rot;
    b->writtenStep = stepCount_;
    b->showingBlend = false;
    // Its stamp can be taken at once: every body above it was written before it and none
    // written after it is above it. The body's own colliders moved with it and need no second
    // look either (they go by the body's stamp).
    b->chain = underWritten ? ChainStep(pb->chain, b->sceneObject) : ChainStamp(b->sceneObject->transform());
    b->depthChain = b->chain;
  }
}

void PhysicsWorld::WriteObjectPose(BodyRecord* b, Vec3 pos, Quat rot) {
  Transform* t = b->sceneObject->transform();
  Transform* parent = t->parent();
  if (!parent) {
    t->SetLocalPositionAndRotation(pos, rot);
    return;
  }
  Quat pr = parent->rotation();
  Vec3 ps = parent->lossyScale();
  Quat inv = pr.Inverse();
  Vec3 lp;
  if (IsUnit(ps))
    lp = inv * (pos - parent->position());
  else
    lp = parent->InverseTransformPoint(pos);
  t->SetLocalPositionAndRotation(lp, inv * rot);
}

void PhysicsWorld::Interpolate() {
  if (interpolatingBodies_ == 0 && !blendsShown_) return;
  static Scratch<BodyRecord*> scratch;
  ScratchLease<BodyRecord*> lease(scratch);
  std::vector<BodyRecord*>& list = *lease;
  const size_t nb = bodies_.size();
  for (size_t i = 0; i < nb; ++i) {
    if (i + 8 < nb) Prefetch(bodies_[i + 8].get());
    if (i + 4 < nb) Prefetch(bodies_[i + 4]->rb, sizeof(RigidBody));
    BodyRecord* b = bodies_[i].get();
    if (!b->inWorld || b->kinematic || b->rb->interpolation == RigidBodyInterpolation::None) continue;
    // Only bodies that moved in the latest step; one that stopped gets its real pose back once.
    if (b->writtenStep != stepCount_ && !b->showingBlend) continue;
    list.push_back(b);
  }
  blendsShown_ = false;
  if (list.empty()) return;
  SortByDepth(list);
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
    blendsShown_ = blendsShown_ || blend;
    // The blended pose is not a move: the next step must not teleport the body to it.
    b->chain = ChainStamp(b->rb->transform());
  }
}

void PhysicsWorld::CheckBreaks() {
  if (feedbackJoints_ == 0) return;  // none can break
  std::vector<JointRecord*> broken;
  const size_t nj = joints_.size();
  for (size_t i = 0; i < nj; ++i) {
    if (i + 8 < nj) Prefetch(joints_[i + 8].get(), 256);
    JointRecord* j = joints_[i].get();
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
  contactsFound_ = false;
  Sync();
  auto before = [this] {
    const size_t nb = bodies_.size();
    for (size_t i = 0; i < nb; ++i) {
      if (i + 8 < nb) Prefetch(bodies_[i + 8].get(), 320);
      if (i + 4 < nb) {
        const btRigidBody* f = bodies_[i + 4]->body.get();
        if (f) {
          Prefetch(f, 256);  // activation state
          Prefetch(&f->getLinearVelocity(), 32);
        }
      }
      BodyRecord* b = bodies_[i].get();
      if (!b->body || !b->inWorld) continue;
      b->activeBefore = b->body->isActive();
      b->preLin = b->body->getLinearVelocity();
      b->preAng = b->body->getAngularVelocity();
    }
  };
  before();
  // Contacts met along kinematic moves begin now; what their handlers changed (a body made
  // dynamic and pushed, something switched off) is taken over before the step.
  if (SweepKinematics()) {
    Sync();
    before();
  }
  ApplySprings(dt);
  auto oldFriction = gCalculateCombinedFrictionCallback;
  auto oldRestitution = gCalculateCombinedRestitutionCallback;
  auto oldAdded = gContactAddedCallback;
  gCalculateCombinedFrictionCallback = &CombineFriction;
  gCalculateCombinedRestitutionCallback = &CombineRestitution;
  gContactAddedCallback = &ContactAdded;
  {
    ContactWatch watch(this);
    world_->stepSimulation(dt, 0);
  }
  contactsFound_ = true;
  gCalculateCombinedFrictionCallback = oldFriction;
  gCalculateCombinedRestitutionCallback = oldRestitution;
  gContactAddedCallback = oldAdded;
  WriteBack();
  CheckBreaks();
  inStep_ = false;
  DispatchContacts();
}

}  // namespace engine::physics_detail
