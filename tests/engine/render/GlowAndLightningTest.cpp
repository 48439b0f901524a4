// The mesh glow (emitters spread over meshes, one per mesh, let go on request) and the
// lightning bolt between two transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshGlow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"

using namespace engine;

namespace {

class GlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    SceneObject* o = SceneObject::Create("Glow");
    SceneObject* e = SceneObject::Create("Emitter", o->transform());
    // This emitter is the prototype: the first test finds it again as the glow's own
    // emitters()[0].
    prototype = e->AddComponent<ParticleSystem>();
    prototype->playOnAwake = false;
    prototype->loop = true;
    // Starting as a sphere means that the MeshRenderer and Circle shapes checked later can only
    // have been set by the glow.
    prototype->shapeType = ParticleShape::Sphere;
    glow = o->AddComponent<MeshGlow>();
  }
  void TearDown() override { World::Get().Reset(); }
  static SkinnedMeshRenderer* Mesh(const char* name) {
    return SceneObject::Create(name)->AddComponent<SkinnedMeshRenderer>();
  }
  Ref<ParticleSystem> prototype;
  Ref<MeshGlow> glow;
};

TEST_F(GlowTest, EachMeshGetsAnEmitterThatPlaysWhileTheGlowIsOn) {
  SkinnedMeshRenderer* a = Mesh("A");
  SkinnedMeshRenderer* b = Mesh("B");
  glow->SetIsActive(true);
  glow->UpdateMeshEffect(a->sceneObject());
  glow->UpdateMeshEffect(b->sceneObject());
  glow->UpdateMeshEffect(SceneObject::Create("NoMesh"));  // nothing to spread over: ignored
  ASSERT_EQ(glow->meshCount(), 2);
  ASSERT_EQ(glow->emitters().size(), 2u);
  // The prototype itself serves the first mesh, so two meshes need just one more particle system.
  EXPECT_EQ(glow->emitters()[0].get(), prototype.get());
  for (int i = 0; i < 2; ++i) {
    ParticleSystem* e = glow->emitters()[static_cast<size_t>(i)].get();
    EXPECT_EQ(e->shapeType, ParticleShape::MeshRenderer);
    EXPECT_TRUE(e->isEmitting());
  }
  EXPECT_EQ(glow->emitters()[0]->shapeMeshRenderer.get(), a);
  EXPECT_EQ(glow->emitters()[1]->shapeMeshRenderer.get(), b);

  glow->SetIsActive(false);
  for (const auto& e : glow->emitters()) EXPECT_FALSE(e->isEmitting());
  // Switched on again for one body: the emitters are reused, no more are made.
  glow->SetIsActive(true);
  // The mesh count starts over after the switch. So b, which had slot 1 the first time, now takes
  // slot 0, while the list keeps its two emitters.
  glow->UpdateMeshEffect(b->sceneObject());
  EXPECT_EQ(glow->meshCount(), 1);
  EXPECT_EQ(glow->emitters().size(), 2u);
  EXPECT_EQ(glow->emitters()[0]->shapeMeshRenderer.get(), b);
}

TEST_F(GlowTest, ReleasingTheMeshesFallsBackToACircleAndSurvivesTheBodyGoing) {
  SkinnedMeshRenderer* a = Mesh("A");
  glow->SetIsActive(true);
  glow->UpdateMeshEffect(a->sceneObject());
  // The glow lets go of the mesh while the body still exists, so the emitter has no renderer left
  // to read when the body is destroyed below.
  glow->ReleaseMeshes();
  EXPECT_EQ(prototype->shapeType, ParticleShape::Circle);
  EXPECT_EQ(prototype->shapeMeshRenderer.get(), nullptr);
  World::Get().DestroyImmediate(a->sceneObject());
  // No frame has run in this test until now, so this half second (10 x 0.05 s) falls wholly after
  // the body is gone.
  for (int i = 0; i < 10; ++i) World::Get().Frame(0.05f);
  EXPECT_GT(prototype->particleCount(), 0);
}

TEST(LightningBoltTest, TheBoltSpansItsEndsAndJittersOnlyInBetween) {
  // This test has no fixture, so it empties the world itself, here and again at the end.
  World::Get().Reset();
  Transform* a = SceneObject::Create("Start")->transform();
  Transform* b = SceneObject::Create("End")->transform();
  a->SetPosition({0, 0, 0});
  b->SetPosition({0, 0, 4});
  SceneObject* o = SceneObject::Create("Bolt");
  auto* line = o->AddComponent<LineRenderer>();
  auto* bolt = o->AddComponent<LightningBolt>();
  bolt->start = a;
  bolt->end = b;
  bolt->segments = 8;
  bolt->amplitude = 0.3f;
  World::Get().Frame(1.0f / 60);
  // Eight segments need nine points, counting both ends.
  ASSERT_EQ(line->positionCount(), 9);
  EXPECT_EQ(line->GetPosition(0), a->position());
  EXPECT_NEAR((line->GetPosition(8) - b->position()).Length(), 0, 1e-5f);
  bool bent = false;
  for (int i = 1; i < 8; ++i) {
    Vec3 p = line->GetPosition(i);
    const float off = std::sqrt(p.x * p.x + p.y * p.y);
    // The bound allows x and y to be off by the amplitude each, so the furthest corner is 0.3 *
    // sqrt(2), about 0.424 from the axis.
    EXPECT_LE(off, 0.3f * std::sqrt(2.0f) + 1e-4f);
    // The points stay evenly spaced along the bolt: with 8 segments over 4 units, point 2 sits at
    // z 1 and point 6 at z 3.
    EXPECT_NEAR(p.z, 4 * i / 8.0f, 1e-4f);
    // One inner point clearly off the axis is enough, since a single point may happen to land
    // close to it.
    bent = bent || off > 1e-3f;
  }
  EXPECT_TRUE(bent);

  // The ends are followed at once; switched off, the bolt is left alone.
  b->SetPosition({2, 0, 4});
  World::Get().Frame(1.0f / 60);
  EXPECT_NEAR((line->GetPosition(8) - b->position()).Length(), 0, 1e-4f);
  // The switch is the line's enabled flag. The bolt component itself stays enabled, yet moving its
  // end to (5, 5, 5) must no longer change the line's points.
  line->SetEnabled(false);
  const Vec3 last = line->GetPosition(8);
  b->SetPosition({5, 5, 5});
  World::Get().Frame(1.0f);
  EXPECT_EQ(line->GetPosition(8), last);
  World::Get().Reset();
}

}  // namespace
