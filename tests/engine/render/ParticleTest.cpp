/*
 * Steps particle systems through the world's frame loop and checks what is alive and what state
 * they report. Most tests build a system with Make, start it with Play or fill it directly with
 * Emit, then advance time with Frames and count particles. Three states are kept apart: emitting,
 * playing, and stopped, which also requires that no particles are left. The counts follow from the
 * rate, lifetime, duration and frame time, so changing a default in Make or Frames shifts the
 * expected numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Clone.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }
  // With the default step of 0.1 s, ten frames are one second.
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) World::Get().Frame(dt);
  }
  ParticleSystem* Make(bool playOnAwake = false) {
    auto* o = SceneObject::Create("Fx");
    o->SetActive(false);  // set up before it activates, as a template copy would be
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = playOnAwake;
    // At 10 particles a second that live 1 s each, a running system levels off at about 10
    // particles.
    p->startLifetime = 1;
    p->rateOverTime = 10;
    p->duration = 2;
    p->loop = false;
    o->SetActive(true);
    return p;
  }
};

TEST_F(ParticleTest, OneShotEmitsForItsDurationThenStopsPlayingWhenTheLastParticleDies) {
  ParticleSystem* p = Make();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isStopped());
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(p->isEmitting());
  Frames(10);  // 1 s: about 10 particles, each lives 1 s
  EXPECT_NEAR(p->particleCount(), 10, 1);
  // That makes 21 frames or 2.1 s in all, just past the duration, while particles born near the
  // end still have most of their 1 s to live.
  Frames(11);  // past the 2 s duration: emission ends, particles remain a while
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying());
  EXPECT_GT(p->particleCount(), 0);
  // Now 3.2 s have passed. The last particles were born by about 2 s and died by about 3 s, and
  // only then does the system stop playing.
  Frames(11);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleTest, StopEndsEmissionAtOnceAndClearRemovesParticles) {
  ParticleSystem* p = Make();
  p->loop = true;
  p->Play();
  Frames(5);
  int before = p->particleCount();
  ASSERT_GT(before, 0);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isEmitting());
  // After an explicit Stop the system is no longer playing, but it is not stopped either until its
  // last particle is gone. When the duration runs out by itself, as in the test above, it goes on
  // playing for that time.
  EXPECT_FALSE(p->isStopped());  // particles still alive
  Frames(1);
  EXPECT_LE(p->particleCount(), before);
  p->Play();
  p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleTest, EmitWithParamsWorksWhileStoppedAndHonoursTheCap) {
  ParticleSystem* p = Make();
  p->simulationSpace = ParticleSimulationSpace::World;
  p->maxParticles = 3;
  EmitParams ep;
  ep.SetPosition({1, 2, 3});
  ep.SetStartSize(0.5f);
  ep.SetStartColor({1, 0, 0, 1});
  // Five are asked for, but the cap of 3 holds for direct emission as well, so the extra two are
  // dropped.
  p->Emit(ep, 5);
  ASSERT_EQ(p->particleCount(), 3);
  const Particle& q = p->particles()[0];
  EXPECT_EQ(q.position, Vec3(1, 2, 3));
  EXPECT_EQ(q.startSize, 0.5f);
  EXPECT_EQ(q.startColor, Color(1, 0, 0, 1));
  EXPECT_FALSE(p->isPlaying());
  Frames(1);
  // The particles are only 0.1 s into their 1 s life, and the system ages them although it was
  // never played.
  EXPECT_EQ(p->particleCount(), 3);  // emitted particles live and move on their own
}

TEST_F(ParticleTest, BurstsPlayOnAwakeChildrenAndSimulationSpaces) {
  auto* root = SceneObject::Create("Root");
  root->SetActive(false);
  auto* parent = root->AddComponent<ParticleSystem>();
  parent->playOnAwake = false;
  parent->rateOverTime = 0;
  // Each burst is a time and a count: 12 particles at the start and 4 more at 0.5 s.
  parent->bursts = {{0, 12}, {0.5f, 4}};
  parent->duration = 1;
  parent->loop = false;
  parent->startSpeed = 0;
  // A life of 10 s outlasts the test and the rate is 0, so the counts are simply the bursts added
  // up.
  parent->startLifetime = 10;
  auto* childObj = SceneObject::Create("Child", root->transform());
  auto* child = childObj->AddComponent<ParticleSystem>();
  child->playOnAwake = false;
  child->rateOverTime = 0;
  child->bursts = {{0, 2}};
  root->SetActive(true);
  parent->Play();  // children too
  EXPECT_TRUE(child->isPlaying());
  Frames(1);
  EXPECT_EQ(parent->particleCount(), 12);
  EXPECT_EQ(child->particleCount(), 2);
  // Six frames make 0.6 s, which is past the second burst: 12 + 4 = 16.
  Frames(5);
  EXPECT_EQ(parent->particleCount(), 16);
  // Local space: particles ride along with the system; world space ones stay behind.
  Vec3 before = parent->ToWorld(parent->particles()[0].position);
  root->transform()->SetPosition({0, 10, 0});
  EXPECT_NEAR(parent->ToWorld(parent->particles()[0].position).y, before.y + 10, 1e-4f);

  auto* autoFx = SceneObject::Create("Auto");
  autoFx->SetActive(false);
  auto* ps = autoFx->AddComponent<ParticleSystem>();
  ps->playOnAwake = true;
  EXPECT_FALSE(ps->isPlaying());  // nothing starts under an inactive object
  autoFx->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, SimulationIsRepeatableAndCopiesKeepTheirSettings) {
  auto run = [this] {
    // Each run starts in a fresh world with a new system, so nothing can carry over from the run
    // before.
    World::Get().Reset();
    ParticleSystem* p = Make();
    p->shapeType = ParticleShape::Sphere;
    // Together with the sphere shape, this gives the particles varied speeds and start points.
    // Equal results therefore mean that the variation itself repeats, and the positions are
    // compared exactly.
    p->startSpeedMax = 9;
    p->loop = true;
    p->Play();
    Frames(7);
    std::vector<Vec3> out;
    for (auto& q : p->particles()) out.push_back(q.position);
    return out;
  };
  auto a = run(), b = run();
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);

  ParticleSystem* p = Make();
  p->shapeType = ParticleShape::Circle;
  p->maxParticles = 7;
  p->bursts = {{0.25f, 3}};
  SceneObject* copy = Instantiate(p->sceneObject());
  auto* cp = copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(cp->shapeType, ParticleShape::Circle);
  EXPECT_EQ(cp->maxParticles, 7);
  ASSERT_EQ(cp->bursts.size(), 1u);
  EXPECT_EQ(cp->bursts[0].count, 3);
}

TEST_F(ParticleTest, ShapesEmitWhereTheyShould) {
  ParticleSystem* p = Make();
  p->startSpeed = 1;
  struct Case {
    ParticleShape shape;
    // A plain function pointer is enough here, because the lambdas below capture nothing.
    bool (*ok)(const Particle&);
  } cases[] = {
      {ParticleShape::Sphere, [](const Particle& q) { return q.position.Length() <= 1.0001f; }},
      {ParticleShape::Hemisphere, [](const Particle& q) { return q.position.z >= -1e-5f && q.velocity.z >= -1e-5f; }},
      {ParticleShape::Cone, [](const Particle& q) { return std::fabs(q.position.z) < 1e-5f && q.velocity.z > 0.8f; }},
      {ParticleShape::Circle, [](const Particle& q) { return std::fabs(q.position.z) < 1e-5f && std::fabs(q.velocity.z) < 1e-5f; }},
  };
  for (const Case& c : cases) {
    // Clearing first leaves only the 50 particles of the current shape to be checked. Emit needs
    // no Play, so no time passes and they are seen just as they were born.
    p->Clear();
    p->shapeType = c.shape;
    p->Emit(50);
    int bad = 0;
    for (const Particle& q : p->particles()) bad += c.ok(q) ? 0 : 1;
    EXPECT_EQ(bad, 0) << static_cast<int>(c.shape);
  }
  // Mesh surface: on the cube's faces.
  p->Clear();
  p->shapeType = ParticleShape::Mesh;
  p->shapeMesh = Ref<Mesh>(Mesh::Primitive(PrimitiveShape::Cube));
  p->Emit(50);
  for (const Particle& q : p->particles()) {
    // On the surface of a unit cube the largest coordinate, sign aside, is 0.5: (0.1, -0.5, 0.3)
    // lies on a face, while (0.1, 0.2, 0.3) would be inside.
    Vec3 a{std::fabs(q.position.x), std::fabs(q.position.y), std::fabs(q.position.z)};
    EXPECT_NEAR(std::max(a.x, std::max(a.y, a.z)), 0.5f, 1e-4f);
  }
}

}  // namespace
