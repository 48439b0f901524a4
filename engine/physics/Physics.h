#pragma once
// Physics queries and world settings.
//
// Queries see every enabled collider as of now: colliders, bodies and layers changed since the
// last step are brought up to date first, and transforms moved since then are taken over (a
// kinematic or static collider moved in this frame is hit where it is now).
//
// Layer masks: bit i selects layer i of the project settings (ProjectSettings). Ray casts test
// the layer of the collider's object.
//
// Stepping runs by itself as a fixed-step system of the world (see RigidBody.h); call
// SyncTransforms only when you need Bullet's view of moved transforms outside a query.
//
// Contact begins (Component::OnContactBegin) come after each step, once per touching episode of
// a collider pair, to every enabled component of both colliders' objects and, when a collider
// belongs to a body on a parent object, of that object too. Collision::sceneObject and transform
// are the other collider's own; rigidBody is its body (none when static); relativeVelocity is
// the other side's velocity minus the receiver's at the first contact point, as they approached
// (before the step's response); contact.normal points from the other collider towards the
// receiver. Velocities read in the handler are already after the impact. Trigger begins
// (OnTriggerBegin) work the same way with the other collider as argument. Handlers may destroy
// or switch off anything: what is gone by then is not reported any more.
// A pair touches from the step in which Bullet first keeps a contact point for it (the shapes
// are within about 2% of the smaller one's size) until it has none.
//
// Kinematic bodies moved by their transforms (or MovePosition) sweep: when one moved further
// than a quarter of its smallest extent since the last step, its shapes are swept from the
// pose that step saw to the new one, and every collider met on the way (as the collision
// matrix allows) begins its contact in this step even if the body ends up clear of it (a glove
// carried 2 units in one long frame still meets the thin body it crossed). These swept begins
// are delivered before the step runs, so what a handler starts (a part made dynamic and
// pushed) already moves in that step; relativeVelocity then uses the body's swept speed. A
// pair met by a sweep does not begin again while it keeps touching.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
  Vec3 point;        // where the ray meets the surface
  Vec3 normal;       // surface normal there, facing the ray's origin side
  float distance = 0;  // from the ray's origin
  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;  // the collider's body, or none for a static collider
  // The body's transform when the collider belongs to a body (even one on a parent object),
  // else the collider's own transform. The collider's object is collider->sceneObject().
  Ref<Transform> transform;
};

class Physics {
 public:
  static constexpr uint32_t AllLayers = 0xffffffffu;
  static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
  static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;

  // Gravity of the world, (0, -9.81, 0) by default (and after World::Reset).
  static Vec3 gravity();
  static void SetGravity(Vec3 g);

  // The nearest enabled collider on a layer of `layerMask` that the ray meets within
  // `maxDistance`. Triggers count only with `hitTriggers`. A ray that starts inside a collider
  // does not hit that collider. On a miss `hit` is left exactly as it was (callers keep the
  // previous point) and the result is false.
  static bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      bool hitTriggers = false);
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                      uint32_t layerMask = DefaultRaycastLayers, bool hitTriggers = false);
  // Every collider the ray meets, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask = DefaultRaycastLayers,
                                            bool hitTriggers = false);
  // The same into `out` (cleared first), for code that asks every frame and keeps its vector.
  static void RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& out,
                         bool hitTriggers = false);

  // Every enabled collider (triggers included) on a layer of `layerMask` that overlaps the
  // sphere, each once, in no particular order.
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = AllLayers);

  // Brings the physics world up to date with components and transforms now.
  static void SyncTransforms();

  // Advances the physics world by one step of `dt` seconds and dispatches contacts, exactly as
  // the fixed-step system does. For tools and tests that step physics without a world frame.
  static void Simulate(float dt);
};

}  // namespace engine
