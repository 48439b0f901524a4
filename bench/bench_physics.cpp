// Physics step cost: N ragdolls (11 bodies, 10 character joints each) dropped in stacks onto a
// ground box so they fall and pile. The same scene is built twice, once from engine components
// (scene objects, rigid bodies, colliders, joints, stepped by the world's fixed step) and once
// directly against Bullet with the same shapes, masses, joints and settings; the ratio of the
// two median step times is the cost of the engine layer (syncing transforms and fields, writing
// poses back, finding contact begins).
//
// Each run builds both scenes, lets them fall for kWarmSteps, then times kTimedSteps single
// steps of 0.02 s of each and reports the medians (counters "engine_ms", "raw_ms",
// "per_ragdoll_us", "overhead_pct", and a table at the end).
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
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

constexpr int kWarmSteps = 20;
constexpr int kTimedSteps = 60;
constexpr int kBlock = 10;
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

// Engine defaults, reproduced: friction 0.6 per contact (Bullet multiplies the two sides),
// angular drag 0.05 per second at 0.02 s steps, the engine's sleep thresholds and joint ERP.
const float kFrictionEach = std::sqrt(0.6f);
const float kAngularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kDt), 1.0f / kDt);

struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
  }
  ~RawScene() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& tr) {
    shapes.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform = tr;
    auto body = std::make_unique<btRigidBody>(ci);
    body->setFriction(kFrictionEach);
    body->setRestitution(0);
    body->setSleepingThresholds(0.2f, 0.25f);
    body->setDamping(0, kAngularDamping);
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }
};

btMatrix3x3 Basis(Vec3 x, Vec3 y) {
  y = (y - x * Vec3::Dot(x, y)).Normalized();
  Vec3 z = Vec3::Cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

std::unique_ptr<RawScene> BuildRawScene(int n) {
  auto s = std::make_unique<RawScene>();
  s->Add(new btBoxShape(btVector3(100, 0.5f, 100)), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  const float deg = 3.14159265f / 180;
  for (int r = 0; r < n; ++r) {
    Vec3 base = RagdollBase(r);
    btRigidBody* made[11];
    for (int i = 0; i < 11; ++i) {
      const PartSpec& p = kParts[i];
      btCollisionShape* shape;
      float cyl = std::max(0.0f, p.height - 2 * p.radius);
      if (p.shape == Shape::Sphere)
        shape = new btSphereShape(p.radius);
      else if (p.shape == Shape::CapsuleX)
        shape = new btCapsuleShapeX(p.radius, cyl);
      else
        shape = new btCapsuleShape(p.radius, cyl);
      Vec3 com = base + p.origin + p.center;
      made[i] = s->Add(shape, p.mass, btTransform(btQuaternion::getIdentity(), btVector3(com.x, com.y, com.z)));
      if (p.parent < 0) continue;
      const PartSpec& q = kParts[p.parent];
      btMatrix3x3 basis = Basis(p.twist, SwingAxisFor(p.twist));
      Vec3 inA = Vec3{} - p.center;             // joint at the part's origin
      Vec3 inB = p.origin - q.origin - q.center;  // the same point in the parent's frame
      // The engine's character joint: a cone-twist constraint resting at the middle of the
      // twist range, swing 2 (frame z) as span 1, swing 1 (frame y) as span 2.
      float mid = 0.5f * (kLowTwist + kHighTwist), span = 0.5f * (kHighTwist - kLowTwist);
      btTransform frameA(basis, btVector3(inA.x, inA.y, inA.z));
      frameA = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), -mid * deg));
      auto c = std::make_unique<btConeTwistConstraint>(*made[i], *made[p.parent], frameA,
                                                       btTransform(basis, btVector3(inB.x, inB.y, inB.z)));
      c->setLimit(kSwing2 * deg, kSwing1 * deg, span * deg, 1.0f, 0.3f, 1.0f);
      for (int axis = 0; axis < 3; ++axis) c->setParam(BT_CONSTRAINT_ERP, 0.8f, axis);
      s->world.addConstraint(c.get(), true);
      s->joints.push_back(std::move(c));
    }
  }
  return s;
}

// ------------------------------------------------------------------ timing

struct Result {
  double raw = 0, engine = 0;
};
std::map<int, Result> gResults;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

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

// Both scenes advance in alternating blocks of kBlock steps, so that both see the same machine
// (other processes, clock changes) and the ratio stays meaningful on a busy host, while each
// keeps its own data in cache within a block. The benchmark's own time is the engine step.
void BM_RagdollStep(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  auto raw = BuildRawScene(n);
  BuildEngineScene(n);
  for (int i = 0; i < kWarmSteps; ++i) {
    raw->world.stepSimulation(kDt, 0);
    World::Get().Frame(kDt);
  }
  std::vector<double> rawTimes, engineTimes;
  int done = 0;
  PerfControl("enable\n");
  for (auto _ : state) {
    // Each iteration is one engine step; the raw scene runs the same block of steps first.
    if (done % kBlock == 0)
      for (int i = 0; i < kBlock; ++i) {
        double t0 = Now();
        raw->world.stepSimulation(kDt, 0);
        rawTimes.push_back(Now() - t0);
      }
    double t1 = Now();
    World::Get().Frame(kDt);
    engineTimes.push_back(Now() - t1);
    state.SetIterationTime(engineTimes.back());
    ++done;
  }
  PerfControl("disable\n");
  Result r{Median(rawTimes), Median(engineTimes)};
  gResults[n] = r;
  state.counters["engine_ms"] = r.engine * 1e3;
  state.counters["raw_ms"] = r.raw * 1e3;
  state.counters["per_ragdoll_us"] = r.engine * 1e6 / n;
  state.counters["overhead_pct"] = r.raw > 0 ? (r.engine / r.raw - 1) * 100 : 0;
  raw.reset();
  World::Get().Reset();
}

}  // namespace

BENCHMARK(BM_RagdollStep)->Arg(10)->Arg(50)->Arg(200)->Iterations(kTimedSteps)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!gResults.empty()) {
    std::printf("\nragdolls  raw Bullet median  engine median  per ragdoll  overhead\n");
    for (auto& [n, r] : gResults)
      std::printf("%8d  %14.3f ms  %10.3f ms  %8.1f us  %+7.1f %%\n", n, r.raw * 1e3, r.engine * 1e3, r.engine * 1e6 / n,
                  r.raw > 0 ? (r.engine / r.raw - 1) * 100 : 0.0);
  }
  return 0;
}
