#pragma once
// Engine-internal: the Bullet world behind the physics components. Game code uses RigidBody.h,
// Collider.h, Joints.h and Physics.h instead.
//
// Every component has a record here while it is enabled. Records are brought up to date in
// Sync (before each step and each query): new and changed shapes are built, colliders find
// the body they belong to, bodies take over field changes and transforms, joints are built.
// Bullet objects point back to their record through an Actor (the collision object's user
// pointer); Bullet never sees a component.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/ChunkPool.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct BodyRecord;
struct ColliderRecord;
struct JointRecord;
struct PendingContact;

// Slot of a 64-bit key in the world's open-addressing tables (the bits well mixed).
inline size_t MixKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  return static_cast<size_t>(k);
}

// Open-addressing map from a non-zero 64-bit key to a 64-bit value, kept in one vector (no
// allocation while it stays within its size): which collider pair each touching manifold is.
class KeyTable {
 public:
  void Set(uint64_t key, uint64_t value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = slots_[FindSlot(key)];
    if (s.key == 0) ++count_;
    s = {key, value};
  }
  // Removes the key; moves later entries of its run back so lookups never need a tombstone.
  bool Take(uint64_t key, uint64_t& value) {
    if (slots_.empty()) return false;
    size_t mask = slots_.size() - 1, i = FindSlot(key);
    if (slots_[i].key == 0) return false;
    value = slots_[i].value;
    for (size_t j = (i + 1) & mask; slots_[j].key; j = (j + 1) & mask) {
      size_t home = MixKey(slots_[j].key) & mask;
      // The entry at j may fill the hole at i when its home is not within (i, j].
      if (((j - home) & mask) >= ((j - i) & mask)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = {};
    --count_;
    return true;
  }
  void Clear() {
    slots_.clear();
    count_ = 0;
  }

 private:
  struct Slot {
    uint64_t key = 0, value = 0;
  };
  size_t FindSlot(uint64_t key) const {
    size_t mask = slots_.size() - 1, i = MixKey(key) & mask;
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<size_t>(256, old.size() * 2), Slot{});
    count_ = 0;
    for (const Slot& s : old)
      if (s.key) Set(s.key, s.value);
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

enum class ActorKind : uint8_t { Body, Static, Trigger };

// User pointer of every collision object of this world.
struct Actor {
  ActorKind kind = ActorKind::Static;
  BodyRecord* body = nullptr;          // Body: its record; Trigger: the body it moves with (or null)
  ColliderRecord* collider = nullptr;  // Static and Trigger: the collider
  int layer = 0;
  bool hasShape = true;  // bodies without colliders touch nothing
  float friction = 0.6f, restitution = 0.0f;
  uint8_t frictionCombine = 0, bounceCombine = 0;
};

enum class ShapeType : uint8_t { None, Box, Sphere, Capsule, Mesh };

// What a collider's shape was built from; compared every step to notice field writes.
struct ShapeParams {
  ShapeType type = ShapeType::None;
  int direction = 1;
  bool convex = false;
  Vec3 center, size, scale;
  float radius = 0, height = 0;
  Handle mesh;
  size_t meshCount = 0;
  bool operator==(const ShapeParams&) const = default;
};

// Records, and the Bullet bodies, shapes and joints behind them, come from chunk pools: the
// step's passes over them, and Bullet's own, read memory nearly in sequence.
struct ColliderRecord : ChunkPooled<ColliderRecord> {
  // What every step reads comes first (the first four cache lines are fetched ahead).
  Collider* collider = nullptr;
  SceneObject* sceneObject = nullptr;  // the collider's (a component never changes objects)
  ShapeType kind = ShapeType::None;
  uint32_t id = 0;  // new for every entry into the world and change of kind: a contact episode key
  bool idTrigger = false;  // the trigger flag `id` was given for
  int index = -1;   // in PhysicsWorld::colliders_
  uint64_t chain = 0;  // ChainStamp of its transform when last looked at

  // Where it belongs.
  BodyRecord* owner = nullptr;  // body (solid child or attached trigger)
  bool solid = false;           // part of the owner's shape
  int childIndex = -1;          // index in the owner's solids
  std::unique_ptr<btCollisionShape> shape;  // null: nothing to build (empty mesh)
  std::unique_ptr<btCollisionObject> object;  // own collision object (static colliders and triggers)
  const PhysicsMaterial* material = nullptr;
  float matFriction = -1, matBounce = -1;
  uint8_t matFc = 0, matBc = 0;

  ShapeParams built;
  Vec3 relPos;                  // solid child: object pose in the body object's frame
  Quat relRot;

  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<btVector3> meshVerts;
  std::vector<int> meshTris;
  Vec3 offset;  // scaled centre in the collider object's frame
  float volume = 0;
  bool shapeDirty = true;
  bool needsResolve = true;
  bool warnedConcave = false;
  bool inDirtyList = false;

  Actor actor;  // of the own collision object
  Vec3 lastPos;
  Quat lastRot;
  int layer = 0;
};

struct BodyRecord : ChunkPooled<BodyRecord> {
  // What every step reads of every body comes first (the first five cache lines are fetched
  // ahead by the step's passes); the rest is for structural changes and kinematic moves.
  RigidBody* rb = nullptr;
  SceneObject* sceneObject = nullptr;  // the body's
  std::unique_ptr<btRigidBody> body;
  uint64_t chain = 0;  // ChainStamp of its transform at the last push or write
  // ChainStamp taken in the sync pass numbered `stampSync` (shared by the colliders on the
  // body's own object and the body).
  uint64_t stampMemo = 0;
  uint64_t stampSync = 0;
  bool inWorld = false;
  bool countedCompound = false;  // in PhysicsWorld::compoundBodies_ (a compound shape in the world)
  bool kinematic = false;  // as applied to Bullet
  bool interpolates = false;  // its interpolation is not None, as of the last sync
  bool moveTarget = false;
  bool activeBefore = false;
  int depth = 0;             // in the hierarchy, as of the transform chain `depthChain`
  uint64_t depthChain = 0;
  // As of `depthChain` too: the body on the parent object (if any) and whether the parent's
  // world scale is one, so that a pose can be written against the parent body's new pose.
  BodyRecord* parentBody = nullptr;
  bool parentUnitScale = false;
  BodyRecord* bodyAbove = nullptr;  // the nearest body on any object above (the parent's or higher)

  // Values applied to Bullet, compared with the component's fields every step.
  float mass = -1, drag = -1, angularDrag = -1, dampingDt = -1;
  bool useGravity = true;
  int constraints = -1, ccd = -1;
  bool paramsApplied = false;

  Actor actor;
  Vec3 com;  // centre of mass in the object's frame (unscaled)
  std::vector<ColliderRecord*> children;  // those in the shape, by child index (null: left since)
  bool useCompound = false;
  ColliderRecord* firstChild = nullptr;  // children[0], or null (next to the actor for contacts)
  uint32_t firstChildId = 0;              // its id

  Vec3 lastPos;  // transform pose at the last push or write
  Quat lastRot;
  // Interpolation: the object pose at the end of the step before the last one.
  Vec3 prevPos;
  Quat prevRot;
  uint64_t writtenStep = 0;  // step whose end pose was last written
  bool showingBlend = false;  // the transform holds a blended pose, not the step's
  btVector3 preLin{0, 0, 0}, preAng{0, 0, 0};

  int index = -1;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRecord*> solids;    // solid colliders that belong to it
  btVector3 localInertiaUnit{1, 1, 1};  // inertia for mass 1
  bool shapeDirty = true;
  bool inDirtyList = false;

  Vec3 movePos;
  Quat moveRot;
  bool pendingRotMove = false;

  // Kinematic bodies: the pose the last step saw, where the next step's sweep starts.
  Vec3 stepPos;
  Quat stepRot;
  bool stepPoseSet = false;

  std::vector<JointRecord*> joints;  // joints that use this body (either side)
};

enum class JointKind : uint8_t { Spring, Character, Fixed, Hinge };

struct JointParams {
  Handle connected;
  bool connectedSet = false;
  Vec3 anchor, connectedAnchor, axis, swingAxis;
  bool autoConfigure = true, enableCollision = false;
  float limits[8] = {};
  bool flags[3] = {};
  bool operator==(const JointParams& o) const;
};

struct JointRecord : ChunkPooled<JointRecord> {
  Joint* joint = nullptr;
  JointKind kind = JointKind::Fixed;
  int index = -1;
  bool dirty = true;
  bool inDirtyList = false;
  bool warnedNoBody = false;
  JointParams params;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;  // null: the world
  bool built = false;
  std::unique_ptr<btTypedConstraint> constraint;
  btGeneric6DofSpring2Constraint* dof = nullptr;  // the constraint, when it is a 6-DOF one
  btJointFeedback feedback;
  bool feedbackOn = false;
  btVector3 anchorA{0, 0, 0};  // in A's centre-of-mass frame
  btVector3 anchorB{0, 0, 0};  // in B's centre-of-mass frame, or world
  Vec3 lastForce, lastTorque;
  float lastDistance = 0;
};

// Bullet's world, with the manifolds of this step's predictive contacts in view (Bullet makes
// them for fast bodies with continuous collision; they hold points without ever starting).
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  const btAlignedObjectArray<btPersistentManifold*>& predictiveManifolds() const { return m_predictiveManifolds; }
};

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  void AddBody(RigidBody* rb);
  void RemoveBody(RigidBody* rb);
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);

  void MarkColliderDirty(ColliderRecord* c);
  void MarkBodyDirty(BodyRecord* b);
  void MarkJointDirty(JointRecord* j);

  // Structural changes only (new records, rebuilt shapes, joints): cheap when nothing changed.
  void ProcessDirty();
  // Everything: field changes, layers, transforms, then ProcessDirty.
  void Sync();
  // Sync, one Bullet step of dt, write-back, joint breaks, contact dispatch.
  void Step(float dt);
  // Bodies with interpolation show a pose between (or past) the last steps; once per frame.
  void Interpolate();
  void Reset();

  // For component methods: make sure the body exists in Bullet now.
  btRigidBody* EnsureBody(BodyRecord* b);
  void ApplyBodyParams(BodyRecord* b, bool force);

  btDiscreteDynamicsWorld* world() { return world_.get(); }
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);

  // Collider of a hit or contact on an actor (child index for compound bodies).
  static ColliderRecord* ColliderOf(const Actor* a, int childIndex);
  // Object pose of a body as Bullet has it.
  static void BodyPose(const BodyRecord* b, Vec3& pos, Quat& rot);
  static btTransform ComFrame(Vec3 objPos, Quat objRot, Vec3 com);
  // Changes whenever the local placement of the transform or of any parent is written, or the
  // parent chain changes: while it stays, the world pose and scale are as they were.
  static uint64_t ChainStamp(const Transform* t);
  // The stamp of an object whose parent's stamp is `parentStamp`.
  static uint64_t ChainStep(uint64_t parentStamp, const SceneObject* o);

  uint64_t stepCount() const { return stepCount_; }

  // A manifold gained its first point or lost its last (while a ContactWatch is installed).
  void ManifoldStarted(btPersistentManifold* m);
  void ManifoldEnded(btPersistentManifold* m);

 private:
  PhysicsWorld();
  void CreateWorld();
  void ResolveOwner(ColliderRecord* c);
  void Detach(ColliderRecord* c);
  bool BuildShape(ColliderRecord* c);
  static ShapeType KindOf(const Collider* col);
  void ShapeParamsOf(const ColliderRecord* c, ShapeParams& p, bool readScale) const;
  void RebuildBody(BodyRecord* b);
  void AddBodyToWorld(BodyRecord* b);
  void RemoveBodyFromWorld(BodyRecord* b);
  void AddOwnObject(ColliderRecord* c);
  void RemoveOwnObject(ColliderRecord* c);
  void UpdateMaterial(ColliderRecord* c, Actor& actor, btCollisionObject* obj);
  void BuildJoint(JointRecord* j);
  void DestroyConstraint(JointRecord* j);
  void ForgetPair(BodyRecord* a, BodyRecord* b);
  void DetachJointsOf(BodyRecord* b);
  void PrePoses();
  // ChainStamp of a body's transform, once per sync pass (from its parent body's when that
  // one was taken in the pass already).
  uint64_t StampInPass(BodyRecord* b);
  void ApplySprings(float dt);
  void WriteBack();
  void WriteObjectPose(BodyRecord* b, Vec3 pos, Quat rot);
  void CheckBreaks();
  void DispatchContacts();
  // Sweeps every kinematic body that moved far since the last step along its path and begins
  // the contacts it met on the way (PhysicsWorldSweeps.cpp). Returns whether any began.
  bool SweepKinematics();
  void ReaddAll();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<ColliderRecord*> dirtyColliders_;
  std::vector<BodyRecord*> dirtyBodies_;
  std::vector<JointRecord*> dirtyJoints_;
  std::vector<std::unique_ptr<btCollisionShape>> graveyard_;
  std::vector<BodyRecord*> writeOrder_;

  std::array<uint32_t, 32> matrix_{};
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t nextColliderId_ = 1;
  uint64_t stepCount_ = 0;
  uint64_t syncSerial_ = 0;  // PrePoses passes so far
  size_t feedbackJoints_ = 0;  // joints whose constraint reports its force (breakable ones)
  size_t kinematicBodies_ = 0;
  size_t interpolatingBodies_ = 0;
  bool blendsShown_ = false;  // the last Interpolate left a blended pose on some transform
  size_t springJoints_ = 0;
  bool inStep_ = false;

  // Contact episodes, by collider-pair key. Pairs of two colliders without compound shapes
  // are followed by the manifold start and end reports: `touching` while the pair's manifold
  // holds points, `endedAt` the step whose contacts were (or are to be) found when it lost
  // them, and `stamp` the step of its last begin or of a swept kinematic contact. Pairs with a
  // compound side are looked at in every step's manifolds instead: `stamp` is then the last
  // step the pair touched.
  struct PairSlot {
    uint64_t key = 0;
    uint64_t stamp = 0;
    uint64_t endedAt = 0;
    bool touching = false;
  };
  // Whether the pair touched as the last step ended (or a sweep met it then or in this one).
  bool WasTouching(const PairSlot& s) const {
    return s.touching || (s.stamp != 0 && s.stamp + 1 >= stepCount_);
  }
  bool PairLive(const PairSlot& s) const {
    return s.key && (s.touching || s.stamp + 1 >= stepCount_ || s.endedAt >= stepCount_);
  }
  // Manifolds that gained their first point in this step (and, as the step ends, the predictive
  // ones), and the pair key of every manifold of a simple pair that holds points.
  struct FoundManifold {
    btPersistentManifold* m;
    bool started;
  };
  std::vector<FoundManifold> found_;
  KeyTable manifoldPairs_;
  size_t compoundBodies_ = 0;
  bool contactsFound_ = true;  // the current step's contacts were found (Bullet's step ran)
  // The step in which a contact lost now would have been found lost.
  uint64_t EndingStep() const { return contactsFound_ ? stepCount_ + 1 : stepCount_; }
  void BeginStarted(btPersistentManifold* m, bool started, std::vector<PendingContact>& events);
  void BeginCompoundPoints(btPersistentManifold* m, std::vector<PendingContact>& events);
  std::vector<PairSlot> pairs_;
  size_t pairCount_ = 0;
  PairSlot* FindPair(uint64_t key, bool insert);
  void RehashPairs(size_t capacity);
  void CompactPairs();
  static constexpr size_t kMinPairCapacity = 1024;

 public:
  // Slots of the contact-pair table (it stays within four times the live pairs, at least 1024).
  size_t pairTableCapacity() const { return pairs_.size(); }

 public:
  // Matrix copy used by the broadphase filter.
  const std::array<uint32_t, 32>& matrix() const { return matrix_; }
};

}  // namespace engine::physics_detail
