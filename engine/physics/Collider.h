#pragma once
// Colliders: the shapes of the physics world.
//
// Ownership. A collider belongs to the nearest enabled rigid body on its own object or above
// it (the body's compound shape); without one it is static: it never moves by physics, but
// moving its transform moves it at the next step. Sizes follow the object's world (lossy)
// scale; a rotated parent with non-uniform scale is approximated by that scale.
//
// Enabled flag. A disabled collider (or one on an inactive object) leaves contacts, triggers,
// ray casts and overlap queries at once.
//
// Layers. Ray casts and overlaps filter by the layer of the collider's object. Contacts filter
// by the project's collision matrix: a solid collider that belongs to a body uses the layer of
// the body's object (a child collider on another layer than its body follows the body);
// triggers and static colliders use their own object's layer. Layer and matrix changes apply
// at the next step or query.
//
// Mesh faces are one-sided for ray casts: a triangle (a, b, c) faces along Cross(b - a, c - a).
//
// Triggers report "trigger begins" instead of pushing; at least one side of a contact or a
// trigger must belong to a rigid body (kinematic counts) for it to be reported.
#include <vector>

#include "engine/core/ChunkPool.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class RigidBody;
namespace physics_detail {
struct ColliderRecord;
class PhysicsWorld;
}  // namespace physics_detail

class Collider : public Component {
  SMK_CLASS(Collider, Component)
 public:
  ~Collider() override;
  bool HasEnabledFlag() const override { return true; }

  bool isTrigger = false;
  Ref<PhysicsMaterial> sharedMaterial;

  void SetIsTrigger(bool t);
  void SetSharedMaterial(PhysicsMaterial* m);

  // The body this collider moves with, or null when it is static or not in the world.
  RigidBody* attachedRigidbody() const;

  // Engine-internal: shape parameters changed through a setter; rebuilt before the next step
  // or query. Direct field writes are noticed at the next step as well.
  void MarkShapeDirty();
  physics_detail::ColliderRecord* record() const { return rec_; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class physics_detail::PhysicsWorld;
  physics_detail::ColliderRecord* rec_ = nullptr;
};

class BoxCollider : public Collider, public ChunkPooled<BoxCollider> {
  SMK_CLASS(BoxCollider, Collider)
 public:
  Vec3 center;
  Vec3 size{1, 1, 1};
  void SetCenter(Vec3 c) { center = c; MarkShapeDirty(); }
  void SetSize(Vec3 s) { size = s; MarkShapeDirty(); }
};

class SphereCollider : public Collider, public ChunkPooled<SphereCollider> {
  SMK_CLASS(SphereCollider, Collider)
 public:
  Vec3 center;
  float radius = 0.5f;  // scaled by the largest axis of the world scale
  void SetCenter(Vec3 c) { center = c; MarkShapeDirty(); }
  void SetRadius(float r) { radius = r; MarkShapeDirty(); }
};

class CapsuleCollider : public Collider, public ChunkPooled<CapsuleCollider> {
  SMK_CLASS(CapsuleCollider, Collider)
 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;  // full height along `direction`, caps included (at least 2 * radius)
  int direction = 1;    // axis: 0 x, 1 y, 2 z
  void SetCenter(Vec3 c) { center = c; MarkShapeDirty(); }
  void SetRadius(float r) { radius = r; MarkShapeDirty(); }
  void SetHeight(float h) { height = h; MarkShapeDirty(); }
  void SetDirection(int d) { direction = d; MarkShapeDirty(); }
};

// A mesh shape. Vertices come from `sharedMesh` when it is set (its registered fields
// "vertices" (list of Vector3) and "triangles" (list of int), read through the member table),
// otherwise from the collider's own `vertices` and `triangles`.
// `convex`: the convex hull of the vertices. Non-convex meshes are exact triangle surfaces
// for static colliders; on a rigid body they are replaced by their convex hull (with a
// warning), because moving triangle surfaces do not collide reliably.
class MeshCollider : public Collider, public ChunkPooled<MeshCollider> {
  SMK_CLASS(MeshCollider, Collider)
 public:
  bool convex = false;
  Ref<Asset> sharedMesh;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three indices per triangle
  void SetConvex(bool c) { convex = c; MarkShapeDirty(); }
  void SetSharedMesh(Asset* m) { sharedMesh = m; MarkShapeDirty(); }

  // The vertices and triangles the shape is built from (sharedMesh first).
  bool GetMeshData(std::vector<Vec3>& verts, std::vector<int>& tris) const;
};

}  // namespace engine
