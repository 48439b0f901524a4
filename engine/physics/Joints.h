#pragma once
// Joints: constraints between the rigid body on the joint's object and a connected body (or
// the world when `connectedBody` is none).
//
// Frames. `anchor` is a point in the object's local space (scaled with it); `connectedAnchor`
// is in the connected body's local space, or in world space without a connected body. With
// `autoConfigureConnectedAnchor` the connected anchor is computed (and written back) whenever
// the constraint is built, so that it sits where the anchor is at that moment. `axis` is the
// joint's main axis in local space. The relative orientation of the two bodies at build time
// is the joint's rest orientation.
//
// Life. The constraint is built when the joint is enabled and both bodies are in the physics
// world, and rebuilt when the connected body, the anchors, the axes or either body's shape
// change (changing the connected body at run time reconnects). A joint on an object without a
// rigid body does nothing (one warning).
//
// Breaking. When the force the joint needs exceeds `breakForce`, or its torque exceeds
// `breakTorque`, it breaks: the constraint goes and the joint component is destroyed.
//
// `enableCollision` false keeps the two connected bodies from colliding with each other.
#include <limits>

#include "engine/core/ChunkPool.h"
#include "engine/core/Component.h"

namespace engine {

class RigidBody;
namespace physics_detail {
struct JointRecord;
class PhysicsWorld;
}  // namespace physics_detail

// A limit with its bounce (used by character joints). Angles in degrees.
struct SoftJointLimit {
  SMK_VALUE_RECORD(SoftJointLimit)
  float limit = 0;
  float bounciness = 0;
  float contactDistance = 0;
};

// Hinge limits in degrees around the axis.
struct JointLimits {
  SMK_VALUE_RECORD(JointLimits)
  float min = 0;
  float max = 0;
  float bounciness = 0;
};

// Hinge spring towards `targetPosition` (degrees).
struct JointSpring {
  SMK_VALUE_RECORD(JointSpring)
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;
};

// Hinge motor: reaches `targetVelocity` (degrees per second) using at most `force`.
struct JointMotor {
  SMK_VALUE_RECORD(JointMotor)
  float targetVelocity = 0;
  float force = 0;
  bool freeSpin = false;
};

class Joint : public Component {
  SMK_CLASS(Joint, Component)
 public:
  ~Joint() override;

  Ref<RigidBody> connectedBody;
  Vec3 anchor;
  Vec3 connectedAnchor;
  bool autoConfigureConnectedAnchor = true;
  Vec3 axis{1, 0, 0};
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();
  bool enableCollision = false;

  void SetConnectedBody(RigidBody* body);
  void SetAnchor(Vec3 a);
  void SetConnectedAnchor(Vec3 a);
  void SetAxis(Vec3 a);
  void SetBreakForce(float f) { breakForce = f; }
  void SetBreakTorque(float t) { breakTorque = t; }
  void SetEnableCollision(bool e);
  void SetAutoConfigureConnectedAnchor(bool a);

  // The body on the joint's own object.
  RigidBody* body() const;
  // Whether the constraint is currently in the physics world.
  bool isConnected() const;
  bool isBroken() const { return broken_; }
  // Force and torque the constraint applied on its own body during the last step. Measured
  // for spring joints and for joints that can break (finite breakForce or breakTorque); zero
  // otherwise.
  Vec3 currentForce() const;
  Vec3 currentTorque() const;

  // Engine-internal.
  void MarkDirty();
  physics_detail::JointRecord* record() const { return rec_; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class physics_detail::PhysicsWorld;
  physics_detail::JointRecord* rec_ = nullptr;
  bool broken_ = false;
};

// Keeps the distance between the anchor and the connected anchor within
// [minDistance, maxDistance] with a spring: outside that range a force of `spring` per unit of
// excess distance (and `damper` per unit of speed along the line) pulls the bodies back;
// inside it there is no force. With both distances zero the spring pulls the anchors together.
// The spring is integrated implicitly, so stiff springs stay stable.
class SpringJoint : public Joint, public ChunkPooled<SpringJoint> {
  SMK_CLASS(SpringJoint, Joint)
 public:
  float spring = 10.0f;
  float damper = 0.2f;
  float minDistance = 0.0f;
  float maxDistance = 0.0f;
  float tolerance = 0.025f;  // kept for templates

  void SetSpring(float s) { spring = s; }
  void SetDamper(float d) { damper = d; }
  void SetMinDistance(float d) { minDistance = d; }
  void SetMaxDistance(float d) { maxDistance = d; }
  // Current distance between the two anchors (0 while not connected).
  float currentDistance() const;
};

// A ball joint with limits, for ragdolls: twist around `axis` within
// [lowTwistLimit, highTwistLimit], swing around `swingAxis` within +-swing1Limit and around the
// third axis (axis x swingAxis) within +-swing2Limit; degrees, positive angles turn this body by
// Quat::AngleAxis(angle, axis) against the connected body. The two swings together form an
// elliptical cone. Limits are clamped to [-177, 177]; `bounciness` and `contactDistance` of the
// limits are kept for templates and do not change the simulation.
class CharacterJoint : public Joint, public ChunkPooled<CharacterJoint> {
  SMK_CLASS(CharacterJoint, Joint)
 public:
  CharacterJoint();
  Vec3 swingAxis{0, 1, 0};
  SoftJointLimit lowTwistLimit;
  SoftJointLimit highTwistLimit;
  SoftJointLimit swing1Limit;
  SoftJointLimit swing2Limit;

  void SetSwingAxis(Vec3 a);
  void SetLimits(float lowTwist, float highTwist, float swing1, float swing2);
};

// Locks all relative motion.
class FixedJoint : public Joint, public ChunkPooled<FixedJoint> {
  SMK_CLASS(FixedJoint, Joint)
};

// Rotation around `axis` only, optionally limited, sprung or driven by a motor.
class HingeJoint : public Joint, public ChunkPooled<HingeJoint> {
  SMK_CLASS(HingeJoint, Joint)
 public:
  bool useLimits = false;
  JointLimits limits;
  bool useSpring = false;
  JointSpring spring;
  bool useMotor = false;
  JointMotor motor;

  void SetUseLimits(bool u) { useLimits = u; MarkDirty(); }
  void SetLimits(JointLimits l) { limits = l; MarkDirty(); }
  void SetUseSpring(bool u) { useSpring = u; MarkDirty(); }
  void SetSpring(JointSpring s) { spring = s; MarkDirty(); }
  void SetUseMotor(bool u) { useMotor = u; MarkDirty(); }
  void SetMotor(JointMotor m) { motor = m; MarkDirty(); }
  // Current angle in degrees relative to the rest orientation, and its rate.
  float angle() const;
  float velocity() const;
};

}  // namespace engine
