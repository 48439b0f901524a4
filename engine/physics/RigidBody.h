#pragma once
// A rigid body: makes its scene object move under physics (dynamic) or lets the object's own
// transform move it through the physics world (kinematic).
//
// Shape. The body has no shape of its own: every enabled collider on its object and on child
// objects (down to the next rigid body) belongs to it. A body without colliders still moves
// but touches nothing. The centre of mass is the centre of its colliders (weighted by their
// volume); forces and rotations act about it.
//
// Life. The physics body is made when the component is enabled (its object active) and removed
// when it is disabled or destroyed. Registered fields may be written directly (templates, the
// JSON state copy) before that and are read when the body is made; while it lives, use the
// setters, which apply at once. Direct writes of a live body's fields are picked up at the next
// physics step.
//
// Stepping. Each fixed step pushes kinematic bodies from their transforms, steps the world once
// by Time::fixedDeltaTime and writes dynamic bodies back to their transforms. Moving the
// transform of a dynamic body (or of one of its parents) teleports it at the next step and keeps
// its velocity.
//
// Interpolation. Frames and fixed steps do not line up (60 frames against 50 steps a second),
// so a body written once per step judders on screen. With `interpolation` Interpolate, after the
// frame steps the transform shows a pose between the last two steps (one step behind, smooth);
// with Extrapolate, the last pose carried forward by the velocity. Frame steps of behaviours
// still see the step's own pose; late steps and drawing see the blended one; `position()` and
// `rotation()` always report the physics pose.
#include "engine/core/ChunkPool.h"
#include "engine/core/Component.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
class PhysicsWorld;
}  // namespace physics_detail

// Flags of `RigidBody::constraints`. Frozen axes are world axes.
struct RigidBodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 2;
  static constexpr int FreezePositionY = 4;
  static constexpr int FreezePositionZ = 8;
  static constexpr int FreezeRotationX = 16;
  static constexpr int FreezeRotationY = 32;
  static constexpr int FreezeRotationZ = 64;
  static constexpr int FreezePosition = 14;
  static constexpr int FreezeRotation = 112;
  static constexpr int FreezeAll = 126;
};

// Values of `RigidBody::interpolation`.
struct RigidBodyInterpolation {
  static constexpr int None = 0;
  static constexpr int Interpolate = 1;
  static constexpr int Extrapolate = 2;
};

// Values of `RigidBody::collisionDetectionMode`. Every continuous mode turns on swept
// collision for fast bodies (so a fast, small body does not pass through thin walls).
struct CollisionDetectionMode {
  static constexpr int Discrete = 0;
  static constexpr int Continuous = 1;
  static constexpr int ContinuousDynamic = 2;
  static constexpr int ContinuousSpeculative = 3;
};

enum class ForceMode {
  Force = 0,           // mass-dependent, acts during the next step only
  Impulse = 1,         // mass-dependent, changes the velocity at once: dv = J / m
  VelocityChange = 2,  // changes the velocity at once by the given amount, whatever the mass
  Acceleration = 5,    // acts during the next step only, whatever the mass
};
SMK_ENUM(ForceMode, "Engine.ForceMode", Force, Impulse, VelocityChange, Acceleration)

class RigidBody : public Component, public ChunkPooled<RigidBody> {
  SMK_CLASS(RigidBody, Component)
 public:
  RigidBody() = default;
  ~RigidBody() override;

  // Registered fields (member table names are the field names).
  float mass = 1.0f;            // kilograms; values below 1e-7 are raised to it
  float drag = 0.0f;            // linear damping per second: v *= 1 / (1 + drag * dt) each step
  float angularDrag = 0.05f;    // the same for rotation
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidBodyConstraints::None;
  int interpolation = RigidBodyInterpolation::None;
  int collisionDetectionMode = CollisionDetectionMode::Discrete;

  // Setters that apply to a live body at once.
  void SetMass(float m);
  void SetDrag(float d);
  void SetAngularDrag(float d);
  void SetUseGravity(bool g);
  // Switching either way keeps the body where it is; a body that becomes dynamic starts at rest.
  void SetKinematic(bool k);
  void SetConstraints(int flags);
  void SetInterpolation(int mode);
  void SetCollisionDetectionMode(int mode);

  // Velocity of the centre of mass (world units per second). Kinematic bodies report the
  // velocity of their last move; writing it on a kinematic body does nothing.
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  // Radians per second, world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  float speed() const { return velocity().Length(); }

  // Pose of the body's object as the physics world has it (equal to the transform right after
  // a step). Before the body exists these read the transform.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  // Kinematic: moves there during the next step (touching bodies are pushed, velocity follows).
  // Dynamic: teleports there at once.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // Forces act on the centre of mass; nothing happens on kinematic bodies.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);

  // Engine-internal.
  physics_detail::BodyRecord* record() const { return rec_; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class physics_detail::PhysicsWorld;
  physics_detail::BodyRecord* rec_ = nullptr;
};

}  // namespace engine
