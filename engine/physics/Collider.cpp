/*
 * Registers the fields of the collider types and passes changes on a collider to its record in the
 * physics world. Enabling adds the collider; disabling or destroying it removes it. In between,
 * setters write the field and flag the record, which the world works through later. Mesh colliders
 * also gather their geometry here, from an asset or their own arrays.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::PhysicsWorld;

SMK_REGISTER(Collider, "Engine.Collider") {
  SMK_FIELD(isTrigger);
  SMK_FIELD(sharedMaterial);
}
SMK_REGISTER(BoxCollider, "Engine.BoxCollider") {
  SMK_FIELD(center);
  SMK_FIELD(size);
}
SMK_REGISTER(SphereCollider, "Engine.SphereCollider") {
  SMK_FIELD(center);
  SMK_FIELD(radius);
}
SMK_REGISTER(CapsuleCollider, "Engine.CapsuleCollider") {
  SMK_FIELD(center);
  SMK_FIELD(radius);
  SMK_FIELD(height);
  SMK_FIELD(direction);
}
SMK_REGISTER(MeshCollider, "Engine.MeshCollider") {
  SMK_FIELD(convex);
  SMK_FIELD(sharedMesh);
  SMK_FIELD(vertices);
  SMK_FIELD(triangles);
}

Collider::~Collider() {
  if (rec_) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::OnEnabled() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisabled() { PhysicsWorld::Get().RemoveCollider(this); }

void Collider::SetIsTrigger(bool t) {
  if (isTrigger == t) return;
  isTrigger = t;
  if (rec_) {
    rec_->needsResolve = true;
    PhysicsWorld::Get().MarkColliderDirty(rec_);
    // Leaves its present place now, so it is not found as the wrong kind until the next sync.
    rec_->shapeDirty = true;
  }
}

void Collider::SetSharedMaterial(PhysicsMaterial* m) { sharedMaterial = m; }

RigidBody* Collider::attachedRigidbody() const {
  if (!rec_) return nullptr;
  // Settles a pending owner change first, or the answer could be the previous body. rec_ is then
  // tested again, not assumed unchanged.
  if (rec_->needsResolve) PhysicsWorld::Get().ProcessDirty();
  return rec_ && rec_->owner ? rec_->owner->rb : nullptr;
}

void Collider::MarkShapeDirty() {
  if (!rec_) return;
  rec_->shapeDirty = true;
  PhysicsWorld::Get().MarkColliderDirty(rec_);
}

namespace {
// Copies a registered list field of Vector3 or int values.
template <class T>
bool ReadList(const Object* obj, const char* name, TypeKind elementKind, std::vector<T>& out) {
  const FieldInfo* f = obj->GetClass().FindField(name);
  // The element kind must match before the typed read below, which would otherwise treat the field
  // as the wrong vector type. On failure `out` is left as it was.
  if (!f || !f->type || !f->type->IsList() || !f->type->element || f->type->element->kind != elementKind) return false;
  out = f->Get<std::vector<T>>(const_cast<Object*>(obj));
  return true;
}
}  // namespace

bool MeshCollider::GetMeshData(std::vector<Vec3>& verts, std::vector<int>& tris) const {
  verts.clear();
  tris.clear();
  if (const Asset* mesh = sharedMesh.get()) {
    // A mesh with a readable but empty vertex list returns false here; only a mesh without such a
    // list falls back to the collider's own arrays.
    if (ReadList(mesh, "vertices", TypeKind::Vec3, verts)) {
      if (!ReadList(mesh, "triangles", TypeKind::Int, tris)) ReadList(mesh, "indices", TypeKind::Int, tris);
      return !verts.empty();
    }
  }
  verts = vertices;
  tris = triangles;
  return !verts.empty();
}

}  // namespace engine
