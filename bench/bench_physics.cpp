// Physics step cost: N ragdolls (11 bodies, 10 character joints each) dropped in stacks onto a
// ground box so they fall and pile. The scene is built from engine components (scene objects,
// rigid bodies, colliders, joints, stepped by the world's fixed step); once the engine has made
// its Bullet objects, a second Bullet world gets a copy of them and is stepped directly. The
// ratio of the two step costs is the cost of the engine layer (syncing transforms and fields,
// writing poses back, finding contact begins, its callbacks inside Bullet's step).
//
// The copy is made the way the engine makes its world (the same order of additions, jointed
// pairs dropped, the ground's bounds updated once it is in), because Bullet's pair and manifold
// order, and with it every result, depends on that history: both worlds then go through the
// same fall bit for bit, step by step the same work. The table says whether the poses stayed
// the same.
//
// Reported per size: the step costs of both (see BM_RagdollStep for how they are taken), the
// engine's per ragdoll, the overhead, and whether the poses stayed the same (counters
// "engine_ms", "raw_ms", "per_ragdoll_us", "overhead_pct", "pose_deviation", and a table).
//
// Steps are timed by the thread's own CPU clock, not the wall clock: on a shared machine the
// wall time of a step includes however long the thread waited for a core, which swamps a
// difference of a few per cent. SMK_BENCH_WALL_CLOCK=1 in the environment times by the wall.
//
// Profiling only the timed steps (not the building and the first steps, whose begins and
// shape builds would swamp the per-step work): SMK_BENCH_PERF_FIFO names perf's control fifo,
//   mkfifo /tmp/ctl && perf record -D -1 --control fifo:/tmp/ctl ... bench_physics
// and the bench switches recording on around the timed steps only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

constexpr int kWarmSteps = 20;
constexpr int kTimedSteps = 60;
constexpr float kDt = 0.02f;

// ------------------------------------------------------------------ the ragdoll, as data

enum class Shape { CapsuleX, CapsuleY, Sphere };

struct PartSpec {
  const char* name;
  int parent;     // index of the parent part, -1 for the hips
  Vec3 origin;    // joint position in the ragdoll's frame (standing, arms out)
  Shape shape;
  float radius, height;
  Vec3 center;    // collider centre relative to the origin
  float mass;
  Vec3 twist;     // joint axis (along the limb)
};

const PartSpec kParts[11] = {
    {"Hips", -1, {0, 1.0f, 0}, Shape::CapsuleX, 0.12f, 0.35f, {0, 0, 0}, 3.0f, {0, 1, 0}},
    {"Spine", 0, {0, 1.15f, 0}, Shape::CapsuleY, 0.12f, 0.45f, {0, 0.2f, 0}, 3.0f, {0, 1, 0}},
    {"Head", 1, {0, 1.6f, 0}, Shape::Sphere, 0.12f, 0, {0, 0.1f, 0}, 1.0f, {0, 1, 0}},
    {"UpperArmL", 1, {-0.2f, 1.5f, 0}, Shape::CapsuleX, 0.05f, 0.3f, {-0.15f, 0, 0}, 1.0f, {-1, 0, 0}},
    {"LowerArmL", 3, {-0.5f, 1.5f, 0}, Shape::CapsuleX, 0.045f, 0.3f, {-0.15f, 0, 0}, 0.7f, {-1, 0, 0}},
    {"UpperArmR", 1, {0.2f, 1.5f, 0}, Shape::CapsuleX, 0.05f, 0.3f, {0.15f, 0, 0}, 1.0f, {1, 0, 0}},
    {"LowerArmR", 5, {0.5f, 1.5f, 0}, Shape::CapsuleX, 0.045f, 0.3f, {0.15f, 0, 0}, 0.7f, {1, 0, 0}},
    {"UpperLegL", 0, {-0.1f, 0.95f, 0}, Shape::CapsuleY, 0.07f, 0.45f, {0, -0.22f, 0}, 1.5f, {0, -1, 0}},
    {"LowerLegL", 7, {-0.1f, 0.5f, 0}, Shape::CapsuleY, 0.06f, 0.45f, {0, -0.22f, 0}, 1.0f, {0, -1, 0}},
    {"UpperLegR", 0, {0.1f, 0.95f, 0}, Shape::CapsuleY, 0.07f, 0.45f, {0, -0.22f, 0}, 1.5f, {0, -1, 0}},
    {"LowerLegR", 9, {0.1f, 0.5f, 0}, Shape::CapsuleY, 0.06f, 0.45f, {0, -0.22f, 0}, 1.0f, {0, -1, 0}},
};
constexpr float kLowTwist = -20, kHighTwist = 70, kSwing1 = 40, kSwing2 = 40;

// Ragdolls stand in stacks of four, 1.9 units apart, on a grid.
Vec3 RagdollBase(int i) {
  int column = i / 4, level = i % 4;
  int side = 1;
  while (side * side * 4 < 200) ++side;  // same grid for every N
  float x = (column % side - side / 2) * 1.8f;  // arms span 1.6
  float z = (column / side - side / 2) * 0.8f;
  return {x + 0.1f * level, 0.3f + 1.9f * level, z + 0.05f * level};
}

Vec3 SwingAxisFor(Vec3 twist) { return std::fabs(twist.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}; }

// ------------------------------------------------------------------ the engine scene

void BuildEngineScene(int n) {
  World::Get().Reset();
  SceneObject* ground = SceneObject::Create("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
  for (int r = 0; r < n; ++r) {
    SceneObject* root = SceneObject::Create("Ragdoll" + std::to_string(r));
    root->transform()->SetPosition(RagdollBase(r));
    std::vector<SceneObject*> parts;
    std::vector<RigidBody*> bodies;
    for (const PartSpec& p : kParts) {
      Transform* parent = p.parent < 0 ? root->transform() : parts[p.parent]->transform();
      Vec3 parentOrigin = p.parent < 0 ? Vec3{} : kParts[p.parent].origin;
      SceneObject* o = SceneObject::Create(p.name, parent);
      o->transform()->SetLocalPosition(p.parent < 0 ? p.origin : p.origin - parentOrigin);
      if (p.shape == Shape::Sphere) {
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = p.radius;
        s->center = p.center;
      } else {
        auto* c = o->AddComponent<CapsuleCollider>();
        c->radius = p.radius;
        c->height = p.height;
        c->direction = p.shape == Shape::CapsuleX ? 0 : 1;
        c->center = p.center;
      }
      RigidBody* rb = o->AddComponent<RigidBody>();
      rb->mass = p.mass;
      if (p.parent >= 0) {
        auto* j = o->AddComponent<CharacterJoint>();
        j->axis = p.twist;
        j->swingAxis = SwingAxisFor(p.twist);
        j->SetLimits(kLowTwist, kHighTwist, kSwing1, kSwing2);
        j->connectedBody = bodies[p.parent];
      }
      parts.push_back(o);
      bodies.push_back(rb);
    }
  }
}

// ------------------------------------------------------------------ the same scene on Bullet

// A second Bullet world holding a copy of the engine's, made once the engine has built its
// Bullet objects: the same bodies (shapes, mass, inertia, damping, sleep thresholds, material),
// joints (cone twists with the same frames, limits and ERP), poses, in the same order. Both
// worlds then do the same work step after step (BM_RagdollStep checks that the poses stay the
// same), so what the engine adds is all that differs.
struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  RawScene() { world.setForceUpdateAllAabbs(false); }
  ~RawScene() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
};

// The engine's materials combine by averaging (a collider without a material has friction 0.6
// and bounce 0): Bullet would multiply them.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

void StepRaw(RawScene& s) {
  auto friction = gCalculateCombinedFrictionCallback;
  auto restitution = gCalculateCombinedRestitutionCallback;
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  s.world.stepSimulation(kDt, 0);
  gCalculateCombinedFrictionCallback = friction;
  gCalculateCombinedRestitutionCallback = restitution;
}

btCollisionShape* CopyShape(const btCollisionShape* shape) {
  btCollisionShape* copy = nullptr;
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      copy = new btSphereShape(static_cast<const btSphereShape*>(shape)->getRadius());
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(shape);
      float r = c->getRadius(), h = 2 * c->getHalfHeight();
      copy = c->getUpAxis() == 0 ? new btCapsuleShapeX(r, h) : c->getUpAxis() == 1 ? static_cast<btCapsuleShape*>(new btCapsuleShape(r, h)) : new btCapsuleShapeZ(r, h);
      break;
    }
    case BOX_SHAPE_PROXYTYPE: {
      auto* b = static_cast<const btBoxShape*>(shape);
      copy = new btBoxShape(b->getHalfExtentsWithMargin());
      break;
    }
    default:
      std::fprintf(stderr, "bench_physics: no copy for shape type %d\n", shape->getShapeType());
      std::abort();
  }
  copy->setLocalScaling(shape->getLocalScaling());
  copy->setMargin(shape->getMargin());
  return copy;
}

// A mass whose inverse, as Bullet computes it, is exactly `inverse` (1 / (1 / m) may be off by
// a bit from m, and so would every step of the copy be).
float MassWithInverse(float inverse) {
  if (inverse <= 0) return 0;
  float m = 1 / inverse, up = m, down = m;
  for (int i = 0; i < 64 && 1 / m != inverse; ++i) {
    up = std::nextafter(up, INFINITY);
    down = std::nextafter(down, 0.0f);
    m = 1 / up == inverse ? up : down;
  }
  return m;
}

std::unique_ptr<RawScene> CopyOfEngineScene() {
  physics_detail::PhysicsWorld& engineWorld = physics_detail::PhysicsWorld::Get();
  engineWorld.Sync();  // builds every Bullet object of the scene
  btDiscreteDynamicsWorld* from = engineWorld.world();
  auto s = std::make_unique<RawScene>();
  s->world.setGravity(from->getGravity());
  std::map<const btRigidBody*, btRigidBody*> copies;
  const btCollisionObjectArray& objects = from->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btRigidBody* o = btRigidBody::upcast(objects[i]);
    btCollisionShape* shape = CopyShape(objects[i]->getCollisionShape());
    s->shapes.emplace_back(shape);
    if (!o) {  // a collider without a body (the ground)
      const btCollisionObject* object = objects[i];
      auto copy = std::make_unique<btCollisionObject>();
      copy->setCollisionShape(shape);
      copy->setWorldTransform(object->getWorldTransform());
      copy->setFriction(object->getFriction());
      copy->setRestitution(object->getRestitution());
      copy->setCollisionFlags(object->getCollisionFlags());
      const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
      s->world.addCollisionObject(copy.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
      s->world.updateSingleAabb(copy.get());  // as the engine does when it adds a collider without a body
      copy->forceActivationState(object->getActivationState());
      s->statics.push_back(std::move(copy));
      continue;
    }
    float mass = MassWithInverse(o->getInvMass());
    btVector3 inv = o->getInvInertiaDiagLocal();
    btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform = o->getWorldTransform();
    ci.m_linearDamping = o->getLinearDamping();
    ci.m_angularDamping = o->getAngularDamping();
    ci.m_friction = o->getFriction();
    ci.m_rollingFriction = o->getRollingFriction();
    ci.m_spinningFriction = o->getSpinningFriction();
    ci.m_restitution = o->getRestitution();
    ci.m_linearSleepingThreshold = o->getLinearSleepingThreshold();
    ci.m_angularSleepingThreshold = o->getAngularSleepingThreshold();
    auto body = std::make_unique<btRigidBody>(ci);
    body->setInvInertiaDiagLocal(o->getInvInertiaDiagLocal());
    body->updateInertiaTensor();
    body->setCollisionFlags(o->getCollisionFlags());
    body->setFlags(o->getFlags());
    body->setGravity(o->getGravity());
    body->setLinearFactor(o->getLinearFactor());
    body->setAngularFactor(o->getAngularFactor());
    body->setCcdMotionThreshold(o->getCcdMotionThreshold());
    body->setCcdSweptSphereRadius(o->getCcdSweptSphereRadius());
    body->setContactProcessingThreshold(o->getContactProcessingThreshold());
    body->setInterpolationWorldTransform(o->getInterpolationWorldTransform());
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    s->world.addRigidBody(body.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
    body->forceActivationState(o->getActivationState());
    copies[o] = body.get();
    s->bodies.push_back(std::move(body));
  }
  for (int i = 0; i < from->getNumConstraints(); ++i) {
    const btTypedConstraint* t = from->getConstraint(i);
    if (t->getConstraintType() != CONETWIST_CONSTRAINT_TYPE) {
      std::fprintf(stderr, "bench_physics: no copy for constraint type %d\n", t->getConstraintType());
      std::abort();
    }
    auto* c = static_cast<const btConeTwistConstraint*>(t);
    btRigidBody* a = copies.at(&c->getRigidBodyA());
    btRigidBody* b = copies.at(&c->getRigidBodyB());
    auto copy = std::make_unique<btConeTwistConstraint>(*a, *b, c->getAFrame(), c->getBFrame());
    copy->setLimit(c->getSwingSpan1(), c->getSwingSpan2(), c->getTwistSpan(), c->getLimitSoftness(),
                   c->getBiasFactor(), c->getRelaxationFactor());
    for (int axis = 0; axis < 3; ++axis)
      copy->setParam(BT_CONSTRAINT_ERP, const_cast<btConeTwistConstraint*>(c)->getParam(BT_CONSTRAINT_ERP, axis), axis);
    copy->setDamping(c->getDamping());
    copy->setAngularOnly(c->getAngularOnly());
    copy->setFixThresh(const_cast<btConeTwistConstraint*>(c)->getFixThresh());
    // Collisions between jointed bodies are off in the engine's world, and their broadphase
    // pair is dropped at once (as the engine does, so that both pair lists keep one order).
    s->world.addConstraint(copy.get(), true);
    s->broadphase.getOverlappingPairCache()->removeOverlappingPair(a->getBroadphaseHandle(), b->getBroadphaseHandle(),
                                                                 &s->dispatcher);
    s->joints.push_back(std::move(copy));
  }
  return s;
}

// Largest distance between a body's position in the engine's world and in the copy.
float LargestDeviation(const RawScene& raw) {
  const btCollisionObjectArray& objects = physics_detail::PhysicsWorld::Get().world()->getCollisionObjectArray();
  float largest = 0;
  size_t k = 0;
  for (int i = 0; i < objects.size() && k < raw.bodies.size(); ++i) {
    const btRigidBody* o = btRigidBody::upcast(objects[i]);
    if (!o) continue;
    btVector3 d = o->getWorldTransform().getOrigin() - raw.bodies[k++]->getWorldTransform().getOrigin();
    largest = std::max(largest, static_cast<float>(d.length()));
  }
  return largest;
}

// ------------------------------------------------------------------ timing

struct Result {
  double raw = 0, engine = 0;  // seconds per step
  float deviation = 0;         // between the two worlds' poses after the timed steps
};
std::map<int, Result> gResults;

// Seconds of the thread's CPU time (or of the wall clock, when asked for).
double Now() {
  static const bool wall = std::getenv("SMK_BENCH_WALL_CLOCK") != nullptr;
  if (wall) return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Writes a command to perf's control fifo, when one is named.
void PerfControl(const char* command) {
  static const char* path = std::getenv("SMK_BENCH_PERF_FIFO");
  if (!path) return;
  if (FILE* f = std::fopen(path, "w")) {
    std::fputs(command, f);
    std::fclose(f);
  }
}

// Runs of the whole fall per size: the smaller scenes are cheap to run again.
int RunsFor(int ragdolls) { return ragdolls <= 10 ? 9 : ragdolls <= 50 ? 5 : 3; }

// Steps of one world in a row before the other takes its turn: 1 by default, as in the game,
// where a physics step never follows another with nothing in between (drawing, sound and the
// game's own steps have the caches in between). SMK_BENCH_BLOCK=10 runs ten in a row, which
// leaves raw Bullet its data in the caches from its own last step, and shows how much of the
// engine's cost is its extra data pushing Bullet's out.
int StepsInARow() {
  static const int n = [] {
    const char* v = std::getenv("SMK_BENCH_BLOCK");
    int k = v ? std::atoi(v) : 1;
    return k >= 1 && k <= kTimedSteps && kTimedSteps % k == 0 ? k : 1;
  }();
  return n;
}

// Each run builds the scene and its copy, lets both fall for kWarmSteps, then times kTimedSteps
// steps of each, the two taking turns (both see the same machine). Bullet is deterministic and
// both worlds go through the same fall, so step k of every run does the same work in both: the
// cost of step k is its least time over the runs (another process on the machine only ever
// adds time), and a world's step cost is the mean of those.
void BM_RagdollStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> rawBest(kTimedSteps, 1e9), engineBest(kTimedSteps, 1e9);
  float deviation = 0;
  for (auto _ : state) {
    for (int run = 0; run < RunsFor(n); ++run) {
      BuildEngineScene(n);
      auto raw = CopyOfEngineScene();
      for (int i = 0; i < kWarmSteps; ++i) {
        StepRaw(*raw);
        World::Get().Frame(kDt);
      }
      PerfControl("enable\n");
      const int inARow = StepsInARow();
      for (int block = 0; block < kTimedSteps; block += inARow) {
        for (int i = block; i < block + inARow; ++i) {
          double t0 = Now();
          StepRaw(*raw);
          rawBest[i] = std::min(rawBest[i], Now() - t0);
        }
        for (int i = block; i < block + inARow; ++i) {
          double t0 = Now();
          World::Get().Frame(kDt);
          engineBest[i] = std::min(engineBest[i], Now() - t0);
        }
      }
      PerfControl("disable\n");
      deviation = std::max(deviation, LargestDeviation(*raw));
      raw.reset();
      World::Get().Reset();
    }
    double engineMean = 0;
    for (double t : engineBest) engineMean += t / kTimedSteps;
    state.SetIterationTime(engineMean);
  }
  Result r;
  for (int i = 0; i < kTimedSteps; ++i) {
    r.raw += rawBest[i] / kTimedSteps;
    r.engine += engineBest[i] / kTimedSteps;
  }
  r.deviation = deviation;
  gResults[n] = r;
  state.counters["engine_ms"] = r.engine * 1e3;
  state.counters["raw_ms"] = r.raw * 1e3;
  state.counters["per_ragdoll_us"] = r.engine * 1e6 / n;
  state.counters["overhead_pct"] = r.raw > 0 ? (r.engine / r.raw - 1) * 100 : 0;
  state.counters["pose_deviation"] = r.deviation;
}

}  // namespace

BENCHMARK(BM_RagdollStep)->Arg(10)->Arg(50)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!gResults.empty()) {
    std::printf("\nragdolls  raw Bullet step  engine step  per ragdoll  overhead  same poses\n");
    for (auto& [n, r] : gResults)
      std::printf("%8d  %12.3f ms  %8.3f ms  %8.1f us  %+7.1f %%  %s\n", n, r.raw * 1e3, r.engine * 1e3, r.engine * 1e6 / n,
                  r.raw > 0 ? (r.engine / r.raw - 1) * 100 : 0.0,
                  r.deviation < 1e-3f ? "yes" : ("no, up to " + std::to_string(r.deviation) + " apart").c_str());
  }
  return 0;
}
