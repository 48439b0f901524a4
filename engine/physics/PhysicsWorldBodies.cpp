// Physics world: collider shapes, their collision objects and materials, and rigid bodies.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine::physics_detail {

namespace {

// Bodies slower than this for two seconds fall asleep (world units and radians per second).
constexpr float kSleepLinear = 0.2f;
// Both limits are handed to Bullet when RebuildBody first creates a body. Bullet lets a body sleep
// once its linear and angular speeds have both stayed under them.
constexpr float kSleepAngular = 0.25f;
// Floor for half extents, radii and mesh bounds: a scale or size of zero would otherwise give a
// flat shape with no volume and no usable inertia.
constexpr float kMinSize = 1e-4f;

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComp(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Damping per second as Bullet wants it (velocity *= (1 - d)^dt) from the drag convention
// of the components (velocity *= 1 / (1 + drag * dt) per step).
float DampingFromDrag(float drag, float dt) {
  // Also guards the division by dt below; no drag means no damping.
  if (drag <= 0 || dt <= 0) return 0;
  float perStep = 1.0f / (1.0f + drag * dt);
  // Raises the factor of one step to the number of steps in a second. Drag 1 at dt 0.02 gives 1 /
  // 1.02 = 0.980 per step, over 50 steps about 0.371, so d is about 0.629.
  float d = 1.0f - std::pow(perStep, 1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

// Stands in for bodies that have no shaped collider, as a Bullet rigid body needs a shape to be
// set up. It is shared by all of them and never freed, so no owner may delete or resize it.
btSphereShape& PlaceholderShape() {
  static btSphereShape* s = new btSphereShape(0.05f);
  return *s;
}

}  // namespace

// ------------------------------------------------------------------ shapes

ShapeType PhysicsWorld::KindOf(const Collider* col) {
  if (col->IsA(BoxCollider::StaticClass())) return ShapeType::Box;
  if (col->IsA(SphereCollider::StaticClass())) return ShapeType::Sphere;
  if (col->IsA(CapsuleCollider::StaticClass())) return ShapeType::Capsule;
  if (col->IsA(MeshCollider::StaticClass())) return ShapeType::Mesh;
  return ShapeType::None;
}

// Snapshots the collider's fields that decide its shape. With readScale false the scale is taken
// from the last build, so the result can differ from c->built only through the collider's own
// fields, and the transform is not consulted.
void PhysicsWorld::ShapeParamsOf(const ColliderRecord* c, ShapeParams& p, bool readScale) const {
  const Collider* col = c->collider;
  p = ShapeParams{};
  p.type = c->kind;
  p.scale = readScale ? col->transform()->lossyScale() : c->built.scale;
  switch (c->kind) {
    case ShapeType::Box: {
      auto* b = static_cast<const BoxCollider*>(col);
      p.center = b->center;
      p.size = b->size;
      break;
    }
    case ShapeType::Sphere: {
      auto* s = static_cast<const SphereCollider*>(col);
      p.center = s->center;
      p.radius = s->radius;
      break;
    }
    case ShapeType::Capsule: {
      auto* k = static_cast<const CapsuleCollider*>(col);
      p.center = k->center;
      p.radius = k->radius;
      p.height = k->height;
      p.direction = k->direction;
      break;
    }
    case ShapeType::Mesh: {
      auto* m = static_cast<const MeshCollider*>(col);
      p.convex = m->convex;
      p.mesh = m->sharedMesh.handle();
      // A cheap fingerprint from the two array sizes: 4 vertices and 6 indices give 4 * 31 + 6 =
      // 130. Vertex positions do not enter it.
      p.meshCount = m->vertices.size() * 31 + m->triangles.size();
      break;
    }
    case ShapeType::None:
      break;
  }
}

// Builds the shape at world scale and leaves offset and volume for RebuildBody to place and weigh
// it. It returns false, with c->shape null, when there is nothing to collide with; c->built is
// updated even then.
bool PhysicsWorld::BuildShape(ColliderRecord* c) {
  Collider* col = c->collider;
  ShapeParams p;
  ShapeParamsOf(c, p, true);
  c->built = p;
  // A collision object or compound may still point to the old shape, so it is parked here instead
  // of being destroyed at once. The move also leaves c->shape null for the paths that fail.
  if (c->shape) graveyard_.push_back(std::move(c->shape));
  c->meshData.reset();
  // Extents need positive scale, while positions keep the sign so that a mirrored object mirrors
  // its collider. With scale x = -2 and center x = 1 the offset is -2, but the width is still
  // multiplied by 2.
  Vec3 s = Abs(p.scale);
  Vec3 signedScale = p.scale;
  c->offset = Vec3::Scale(signedScale, p.center);
  switch (p.type) {
    case ShapeType::Box: {
      Vec3 he = Abs(Vec3::Scale(s, p.size)) * 0.5f;
      he = {std::max(he.x, kMinSize), std::max(he.y, kMinSize), std::max(he.z, kMinSize)};
      auto* box = new btBoxShape(ToBt(he));
      // Bullet keeps the box's outer size and rounds its corners by the margin; keep that
      // rounding small for small boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min(he.x, std::min(he.y, he.z))));
      c->shape.reset(box);
      c->volume = 8 * he.x * he.y * he.z;
      break;
    }
    case ShapeType::Sphere: {
      // A sphere cannot be stretched, so the largest axis of the scale decides its radius.
      float r = std::max(std::fabs(p.radius) * MaxComp(s), kMinSize);
      c->shape = std::make_unique<Pooled<btSphereShape>>(r);
      c->volume = 4.18879f * r * r * r;
      break;
    }
    case ShapeType::Capsule: {
      int d = std::clamp(p.direction, 0, 2);
      // The two axes across the capsule, wrapping around: direction 1 (y) takes z and x. The
      // larger one scales the radius, while the capsule's own axis scales the height.
      float o1 = s[(d + 1) % 3], o2 = s[(d + 2) % 3];
      float r = std::max(std::fabs(p.radius) * std::max(o1, o2), kMinSize);
      float h = std::fabs(p.height) * s[d];
      // The height includes both round caps, but Bullet wants just the part between them. Height 2
      // and radius 0.5 leave 1; a height below the diameter leaves 0, which is a sphere.
      float cyl = std::max(0.0f, h - 2 * r);
      if (d == 0)
        c->shape = std::make_unique<Pooled<btCapsuleShapeX>>(r, cyl);
      else if (d == 1)
        c->shape = std::make_unique<Pooled<btCapsuleShape>>(r, cyl);
      else
        c->shape = std::make_unique<Pooled<btCapsuleShapeZ>>(r, cyl);
      c->volume = 3.14159265f * r * r * cyl + 4.18879f * r * r * r;
      break;
    }
    case ShapeType::Mesh: {
      auto* mc = static_cast<MeshCollider*>(col);
      std::vector<Vec3> verts;
      std::vector<int> tris;
      mc->GetMeshData(verts, tris);
      // Mesh vertices are scaled one by one below and already carry their position, so the offset
      // set above must not be added to them.
      c->offset = {};
      if (verts.empty()) {
        // Both mesh warnings share this flag, so once either has been logged the other stays
        // silent for this collider while the flag is set.
        if (!c->warnedConcave) Log::Warning("MeshCollider has no vertices; it touches nothing", col);
        c->warnedConcave = true;
        c->volume = 0;
        return false;
      }
      Vec3 lo = Vec3::Scale(verts[0], signedScale), hi = lo;
      c->meshVerts.clear();
      c->meshVerts.reserve(verts.size());
      for (Vec3 v : verts) {
        Vec3 w = Vec3::Scale(v, signedScale);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        c->meshVerts.push_back(ToBt(w));
      }
      Vec3 ext = hi - lo;
      // The volume of the bounding box, not of the mesh itself. It serves as the collider's weight
      // when RebuildBody averages the center of mass.
      c->volume = std::max(ext.x, kMinSize) * std::max(ext.y, kMinSize) * std::max(ext.z, kMinSize);
      c->meshTris.clear();
      int n = static_cast<int>(c->meshVerts.size());
      // A triangle with an index outside the vertices is dropped whole, as Bullet would read past
      // the array. Leftover indices are ignored: 7 indices give two triangles at most.
      for (size_t i = 0; i + 2 < tris.size(); i += 3)
        if (tris[i] >= 0 && tris[i] < n && tris[i + 1] >= 0 && tris[i + 1] < n && tris[i + 2] >= 0 && tris[i + 2] < n)
          c->meshTris.insert(c->meshTris.end(), {tris[i], tris[i + 1], tris[i + 2]});
      // Bullet's triangle mesh shape is meant for objects that do not move, so a collider that is
      // solid on a body gets a hull even if not marked convex. So does a mesh left without valid
      // triangles.
      bool convex = mc->convex || c->solid || c->meshTris.empty();
      if (!mc->convex && c->solid && !c->warnedConcave) {
        Log::Warning("MeshCollider on a rigid body is not convex; its convex hull is used instead", col);
        c->warnedConcave = true;
      }
      if (convex) {
        // The hull copies the points, so it does not depend on meshVerts afterwards. The stride is
        // that of btVector3, which has four scalars.
        auto* hull = new btConvexHullShape(reinterpret_cast<const btScalar*>(c->meshVerts.data()), n, sizeof(btVector3));
        hull->setMargin(0.01f);
        hull->optimizeConvexHull();
        c->shape.reset(hull);
      } else {
        // This array keeps pointers into meshTris and meshVerts instead of copying them. Both must
        // stay in the record, unresized, for as long as the shape is in use.
        c->meshData = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c->meshTris.size() / 3), c->meshTris.data(), 3 * static_cast<int>(sizeof(int)), n,
            reinterpret_cast<btScalar*>(c->meshVerts.data()), static_cast<int>(sizeof(btVector3)));
        c->shape = std::make_unique<btBvhTriangleMeshShape>(c->meshData.get(), true);
      }
      break;
    }
    case ShapeType::None:
      c->volume = 0;
      return false;
  }
  return true;
}

// Resolves the material into the actor, then copies it to the Bullet object and to the record.
// Either pointer may be null: a body without shaped colliders has no record to pass.
void PhysicsWorld::UpdateMaterial(ColliderRecord* c, Actor& actor, btCollisionObject* obj) {
  MaterialOf(c, actor.friction, actor.restitution, actor.frictionCombine, actor.bounceCombine);
  if (obj) {
    obj->setFriction(actor.friction);
    obj->setRestitution(actor.restitution);
    // CombineFriction takes its mode from the low byte and CombineRestitution from the bits above.
    // If either object of a contact has a negative value here, both functions simply multiply the
    // two coefficients.
    obj->setUserIndex2(CombineModes(actor));  // for the combine callbacks
  }
  if (c) {
    c->material = c->collider->sharedMaterial.get();
    c->matFriction = actor.friction;
    c->matBounce = actor.restitution;
    c->matFc = actor.frictionCombine;
    c->matBc = actor.bounceCombine;
  }
}

// Gives a collider its own collision object, used for static colliders and for triggers. Does
// nothing if one exists or if BuildShape left no shape.
void PhysicsWorld::AddOwnObject(ColliderRecord* c) {
  if (c->object || !c->shape) return;
  Collider* col = c->collider;
  auto obj = std::make_unique<Pooled<btCollisionObject>>();
  obj->setCollisionShape(c->shape.get());
  bool trigger = col->isTrigger;
  c->actor.kind = trigger ? ActorKind::Trigger : ActorKind::Static;
  c->actor.body = c->owner;
  c->actor.collider = c;
  c->actor.hasShape = true;
  c->layer = c->actor.layer = col->sceneObject()->layer();
  // Bullet marks a new collision object static, so both kinds are cleared before the right one is
  // set below.
  int flags = obj->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  // Overlaps still produce contact points, which the begin events need, but the solver does not
  // push anything apart.
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (c->owner) {
    // A trigger that moves with a body: tested every step, like a kinematic body.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setCollisionFlags(flags);
    obj->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    // A static object starts asleep, so Bullet skips collision between it and other sleeping
    // objects.
    obj->setActivationState(ISLAND_SLEEPING);
  }
  // Contacts find their way back to the collider through this pointer. The actor lives inside the
  // record, so the record must not move in memory while the object exists.
  obj->setUserPointer(&c->actor);
  UpdateMaterial(c, c->actor, obj.get());
  Transform* t = col->transform();
  c->lastPos = t->position();
  c->lastRot = t->rotation();
  // The shape is centered on its own origin, so the object is placed at the collider's scaled
  // center, not at the transform's position.
  obj->setWorldTransform(ComFrame(c->lastPos, c->lastRot, c->offset));
  c->object = std::move(obj);
  // The filter group is derived from the actor, so its kind and layer have to be filled in before
  // this call.
  world_->addCollisionObject(c->object.get(), FilterGroupOf(c->actor), btBroadphaseProxy::AllFilter);
  world_->updateSingleAabb(c->object.get());
}

void PhysicsWorld::RemoveOwnObject(ColliderRecord* c) {
  if (!c->object) return;
  // Removing the object frees its manifolds. While the watch is alive those endings reach
  // ManifoldEnded, which marks the pairs as no longer touching; without it they would stay marked.
  ContactWatch watch(this);
  world_->removeCollisionObject(c->object.get());
  c->object.reset();
}

// ------------------------------------------------------------------ bodies

uint64_t PhysicsWorld::ChainStep(uint64_t parentStamp, const SceneObject* o) {
  // Multiplying after each xor makes the result depend on the order of the ancestors, not just on
  // the set of their versions.
  uint64_t h = (parentStamp ^ o->transform()->version()) * 1099511628211ull;
  // The address goes in as well, so that moving an object under another parent changes the stamp
  // even if the versions happen to match.
  return (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o))) * 1099511628211ull;
}

// Folded from the root down, so that a child's stamp follows from its parent's in one step.
uint64_t PhysicsWorld::ChainStamp(const Transform* t) {
  // A fixed buffer avoids allocation. For a chain of 40 objects the nearest 32 are collected, the
  // recursion folds the upper 8, and the loop then continues from that stamp down to t's object.
  constexpr int kMax = 32;
  const SceneObject* chain[kMax];
  int n = 0;
  const SceneObject* o = t->sceneObject();
  for (; o && n < kMax; o = o->parent()) chain[n++] = o;
  uint64_t h = o ? ChainStamp(o->transform()) : 1469598103934665603ull;  // deeper: the rest first
  while (n > 0) h = ChainStep(h, chain[--n]);
  return h;
}

// Computes a body's stamp once per value of syncSerial_. If its direct scene parent is a body
// already stamped in this pass, one step is enough; otherwise the whole chain is walked, with the
// same result.
uint64_t PhysicsWorld::StampInPass(BodyRecord* b) {
  if (b->stampSync == syncSerial_) return b->stampMemo;
  const BodyRecord* pb = b->parentBody;
  const SceneObject* po = b->sceneObject->parent();
  if (pb && po && pb->sceneObject == po && pb->stampSync == syncSerial_)
    b->stampMemo = ChainStep(pb->stampMemo, b->sceneObject);
  else
    b->stampMemo = ChainStamp(b->sceneObject->transform());
  b->stampSync = syncSerial_;
  return b->stampMemo;
}

// Bullet puts a body's origin at its center of mass, while a scene object has its own origin. For
// an unrotated object at x = 2 with com x = 0.5 this gives 2.5, and BodyPose subtracts it again.
btTransform PhysicsWorld::ComFrame(Vec3 objPos, Quat objRot, Vec3 com) {
  return btTransform(ToBt(objRot), ToBt(objPos + objRot * com));
}

void PhysicsWorld::BodyPose(const BodyRecord* b, Vec3& pos, Quat& rot) {
  const btTransform& tr = b->body->getWorldTransform();
  rot = FromBt(tr.getRotation());
  pos = FromBt(tr.getOrigin()) - rot * b->com;
}

// Puts the solid colliders of a body together into one Bullet shape around their common center of
// mass, then creates the body or swaps its shape, and reapplies all parameters. The body is out of
// the world during the swap and goes back in at the end.
void PhysicsWorld::RebuildBody(BodyRecord* b) {
  b->shapeDirty = false;
  RigidBody* rb = b->rb;
  Transform* t = rb->transform();
  Vec3 pos = t->position();
  Quat rot = t->rotation();
  SceneObject* self = rb->sceneObject();

  std::vector<ColliderRecord*> parts;
  for (ColliderRecord* c : b->solids)
    if (c->shape) parts.push_back(c);
  // Child poses in the body object's frame.
  std::vector<btTransform> poses;
  Vec3 com;
  float volume = 0;
  for (ColliderRecord* c : parts) {
    Collider* col = c->collider;
    if (col->sceneObject() == self) {
      c->relPos = {};
      c->relRot = Quat::Identity();
    } else {
      Transform* ct = col->transform();
      Quat inv = rot.Inverse();
      // Scale is left out on purpose: the offsets are in world units and the shapes were built at
      // world scale.
      c->relPos = inv * (ct->position() - pos);
      c->relRot = (inv * ct->rotation()).Normalized();
    }
    Vec3 cp = c->relPos + c->relRot * c->offset;
    poses.emplace_back(ToBt(c->relRot), ToBt(cp));
    // The floor keeps the sum above zero, so a part without volume cannot cause a division by
    // zero.
    float v = std::max(c->volume, 1e-9f);
    com += cp * v;
    volume += v;
  }
  // Average weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3.
  if (volume > 0) com = com / volume;

  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  // One collider on the body's own object has no relative rotation, and com equals its offset, so
  // its shape fits the body's frame as it is. A collider on a child object needs a compound to
  // hold its pose.
  bool single = parts.size() == 1 && parts[0]->collider->sceneObject() == self;
  if (single) {
    shape = parts[0]->shape.get();
  } else if (!parts.empty()) {
    // The argument turns on Bullet's bounding tree over the children, used here from nine parts
    // upwards.
    compound = std::make_unique<btCompoundShape>(parts.size() > 8);
    for (size_t i = 0; i < parts.size(); ++i) {
      btTransform tr = poses[i];
      tr.setOrigin(tr.getOrigin() - ToBt(com));
      compound->addChildShape(tr, parts[i]->shape.get());
    }
    shape = compound.get();
  } else {
    shape = &PlaceholderShape();
    com = {};
  }
  // Solids without a shape (empty meshes) have no child index.
  for (ColliderRecord* c : b->solids) c->childIndex = -1;
  // Same order as the compound's children: ColliderOf uses the child index of a contact point to
  // look up this list.
  b->children = parts;
  b->firstChild = parts.empty() ? nullptr : parts[0];
  b->firstChildId = b->firstChild ? b->firstChild->id : 0;
  for (size_t i = 0; i < parts.size(); ++i) parts[i]->childIndex = static_cast<int>(i);

  // Inertia for a mass of 1, which ApplyBodyParams multiplies by the real mass. The preset value
  // stays for a body that has just the placeholder.
  btVector3 inertia(0.1f, 0.1f, 0.1f);
  if (!parts.empty()) shape->calculateLocalInertia(1.0f, inertia);
  b->localInertiaUnit = inertia;
  b->useCompound = !single && !parts.empty();
  b->actor.hasShape = !parts.empty();
  b->actor.layer = self->layer();

  if (!b->body) {
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, shape, inertia);
    b->body = std::make_unique<Pooled<btRigidBody>>(ci);
    b->body->setUserPointer(&b->actor);
    b->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    b->paramsApplied = false;
  } else {
    // Taken out before the shape changes, so that cached contacts with the old shape are dropped.
    // AddBodyToWorld puts it back below.
    if (b->inWorld) RemoveBodyFromWorld(b);
    b->body->setCollisionShape(shape);
  }
  b->compound = std::move(compound);  // the old compound is no longer referenced
  b->com = com;
  btTransform tr = ComFrame(pos, rot, com);
  b->body->setWorldTransform(tr);
  // Keeping both transforms equal stops Bullet from interpolating from the old pose to the new
  // one.
  b->body->setInterpolationWorldTransform(tr);
  b->lastPos = pos;
  b->lastRot = rot;

  // Material: the first collider's, or per child when they differ.
  ColliderRecord* first = parts.empty() ? nullptr : parts[0];
  UpdateMaterial(first, b->actor, b->body.get());
  // One friction value per object is not enough when the parts differ. The flag set below makes
  // Bullet call ContactAdded, which picks the materials by child.
  bool mixed = false;
  for (ColliderRecord* c : parts)
    if (c->collider->sharedMaterial.get() != (first ? first->collider->sharedMaterial.get() : nullptr)) mixed = true;
  int flags = b->body->getCollisionFlags();
  if (mixed)
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  else
    flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  b->body->setCollisionFlags(flags);

  // Forced, because mass properties and the sweep radius depend on the new shape even when no
  // field of the component has changed.
  ApplyBodyParams(b, true);
  AddBodyToWorld(b);
  // Bullet measures constraint frames from the center of mass, which may have moved.
  for (JointRecord* j : b->joints) MarkJointDirty(j);
}

// Mass and kinematic flags must be set before this: Bullet decides on adding whether the body
// belongs to the moving ones and whether it gets the world's gravity.
void PhysicsWorld::AddBodyToWorld(BodyRecord* b) {
  if (b->inWorld || !b->body) return;
  world_->addRigidBody(b->body.get(), FilterGroupOf(b->actor), btBroadphaseProxy::AllFilter);
  if (b->kinematic) b->body->setActivationState(DISABLE_DEACTIVATION);
  b->inWorld = true;
  // The counter must drop by what was added. RebuildBody changes useCompound before it removes the
  // body, so the state at the time of adding is kept apart. DispatchContacts scans all manifolds
  // only while the count is above zero.
  b->countedCompound = b->useCompound;
  if (b->countedCompound) ++compoundBodies_;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyRecord* b) {
  if (!b->inWorld) return;
  {
    ContactWatch watch(this);
    world_->removeRigidBody(b->body.get());
  }
  b->inWorld = false;
  if (b->countedCompound) --compoundBodies_;
  b->countedCompound = false;
}

// Brings pending changes up to date before handing out the body; dirty colliders anywhere in the
// world trigger it, not just this body's. The result may be null.
btRigidBody* PhysicsWorld::EnsureBody(BodyRecord* b) {
  if (!b) return nullptr;
  if (!b->body || b->shapeDirty || !dirtyColliders_.empty()) ProcessDirty();
  return b->body.get();
}

// Compares the component's fields with the values last applied and passes on what differs. Some
// changes pull others along: a kinematic switch reapplies the mass, and a new mass reapplies
// gravity.
void PhysicsWorld::ApplyBodyParams(BodyRecord* b, bool force) {
  btRigidBody* body = b->body.get();
  if (!body) return;
  RigidBody* rb = b->rb;
  bool interpolates = rb->interpolation != RigidBodyInterpolation::None;
  if (interpolates != b->interpolates) {
    b->interpolates = interpolates;
    interpolates ? ++interpolatingBodies_ : --interpolatingBodies_;
  }
  float dt = Time::fixedDeltaTime;
  bool kin = rb->isKinematic;
  bool kinChanged = force || !b->paramsApplied || kin != b->kinematic;
  bool massChanged = kinChanged || rb->mass != b->mass;
  // The time step counts too, since DampingFromDrag gives a different value for the same drag when
  // dt changes.
  bool dampChanged = force || rb->drag != b->drag || rb->angularDrag != b->angularDrag || dt != b->dampingDt;
  bool consChanged = force || rb->constraints != b->constraints;
  bool gravChanged = massChanged || rb->useGravity != b->useGravity;
  bool ccdChanged = force || rb->collisionDetectionMode != b->ccd;
  if (!(kinChanged || massChanged || dampChanged || consChanged || gravChanged || ccdChanged)) return;

  bool readd = false;
  if (kinChanged) {
    bool wasKinematic = b->kinematic;
    bool switching = b->paramsApplied && kin != wasKinematic;
    if (b->inWorld) {
      RemoveBodyFromWorld(b);
      readd = true;
    }
    int flags = body->getCollisionFlags();
    if (kin)
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
      flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    if (switching) {
      // Either way the body stays where its object is now (animation may have moved it since
      // the last step); a body that becomes dynamic starts at rest.
      Transform* t = rb->transform();
      Vec3 p = t->position();
      Quat q = t->rotation();
      btTransform tr = ComFrame(p, q, b->com);
      body->setWorldTransform(tr);
      body->setInterpolationWorldTransform(tr);
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
      body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
      b->lastPos = p;
      b->lastRot = q;
      b->moveTarget = false;
      b->pendingRotMove = false;
    }
    if (kin) {
      // Plain setActivationState does not leave DISABLE_DEACTIVATION, so a body turning dynamic
      // would never sleep again without the forced call.
      body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body->forceActivationState(ACTIVE_TAG);
      body->setDeactivationTime(0);
    }
    if (kin != b->kinematic) {
      kin ? ++kinematicBodies_ : --kinematicBodies_;
      b->stepPoseSet = false;  // a sweep starts from the pose of its first kinematic step
    }
    b->kinematic = kin;
  }
  if (massChanged) {
    b->mass = rb->mass;
    if (kin) {
      body->setMassProps(0, btVector3(0, 0, 0));
      // Zero mass marks a body static; a kinematic one must stay in the moving set.
      body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
      // A mass of zero would make a dynamic body static in Bullet. Inertia grows in proportion: a
      // unit inertia of 0.1 at mass 10 becomes 1.
      float m = std::max(rb->mass, 1e-7f);
      body->setMassProps(m, b->localInertiaUnit * m);
    }
    // Refreshes the inertia in world space, which would otherwise still hold the previous values.
    body->updateInertiaTensor();
  }
  if (dampChanged) {
    b->drag = rb->drag;
    b->angularDrag = rb->angularDrag;
    b->dampingDt = dt;
    body->setDamping(DampingFromDrag(rb->drag, dt), DampingFromDrag(rb->angularDrag, dt));
  }
  if (consChanged) {
    int f = rb->constraints;
    b->constraints = f;
    // A factor of 0 cancels the solver's impulses along that axis, so the body cannot be pushed
    // along it.
    body->setLinearFactor(btVector3((f & RigidBodyConstraints::FreezePositionX) ? 0 : 1,
                                    (f & RigidBodyConstraints::FreezePositionY) ? 0 : 1,
                                    (f & RigidBodyConstraints::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3((f & RigidBodyConstraints::FreezeRotationX) ? 0 : 1,
                                     (f & RigidBodyConstraints::FreezeRotationY) ? 0 : 1,
                                     (f & RigidBodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (f) {
      // Velocities along newly frozen axes stop at once.
      body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
      body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    }
  }
  // Has to follow the mass: Bullet stores gravity as a force, acceleration times mass, and ignores
  // the call for a body of zero mass.
  if (gravChanged) {
    b->useGravity = rb->useGravity;
    if (rb->useGravity && !kin) {
      body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(ToBt(gravity_));
    } else {
      // Without this flag Bullet would set the world's gravity again when the body is added.
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
  }
  if (ccdChanged) {
    b->ccd = rb->collisionDetectionMode;
    if (rb->collisionDetectionMode != CollisionDetectionMode::Discrete) {
      btVector3 lo, hi;
      body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 ext = (hi - lo) * 0.5f;
      // The smallest half extent decides, since that is the side on which a fast body can pass
      // through something. With 0.5, sweeping starts at a motion of 0.25 per step, with a sphere
      // of radius 0.2.
      float r = std::max(0.001f, std::min(ext.x(), std::min(ext.y(), ext.z())));
      body->setCcdMotionThreshold(r * 0.5f);
      body->setCcdSweptSphereRadius(r * 0.4f);
    } else {
      // A threshold of zero switches the sweep off.
      body->setCcdMotionThreshold(0);
      body->setCcdSweptSphereRadius(0);
    }
  }
  b->paramsApplied = true;
  // Last, so that the body enters the world with its final mass, flags and gravity.
  if (readd) AddBodyToWorld(b);
  // A sleeping body would not react to its new mass, gravity or constraints until something
  // touched it. Changes of drag alone do not wake it.
  if (!kin && (massChanged || gravChanged || consChanged)) body->activate(true);
}

}  // namespace engine::physics_detail
