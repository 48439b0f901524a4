// Hit particles at the hit point, the right system for the kind of hit, and the acid effect
// that hangs on the body part it is spawned at (the game scene's wiring is checked in
// tests/game/GameSceneManagersTest.cpp).
#include <gtest/gtest.h>

#include "core/EffectsManager.h"
#include "core/GameEvents.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

using namespace Torvik::Smackaroo::Scripts;
using Managers::EffectsManager;
using Managers::GameEvents;

namespace {

// The manager is built by hand with its systems as live scene objects, so tests can look at the
// very systems it moves and plays.
class EffectsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::SceneObject* o = engine::SceneObject::Create("Effects");
    o->SetActive(false);
    effects = o->AddComponent<EffectsManager>();
    // Despite its name this is not copied for each hit: the tests find this same object moved to
    // the hit point and playing.
    effects->hitParticlesPrefab = MakeSystem("Hit", o);
    effects->groundHitParticles = MakeSystem("GroundHit", o);
    engine::SceneObject* templates = engine::SceneObject::Create("Templates");
    // The template is parked far below the scene, so a copy that kept the template's position
    // would miss the arm by about 50 units.
    templates->transform()->SetPosition({0, -50, 0});
    effects->acidDrippingVfx = MakeSystem("Acid", templates);
    // A turn that differs from the identity lets the acid test tell a kept rotation from a reset
    // one.
    effects->acidDrippingVfx->transform()->SetLocalEulerAngles({90, 0, 0});
    o->SetActive(true);
  }
  void TearDown() override { engine::World::Get().Reset(); }

  static engine::ParticleSystem* MakeSystem(const char* name, engine::SceneObject* parent) {
    engine::SceneObject* s = engine::SceneObject::Create(name, parent->transform());
    auto* ps = s->AddComponent<engine::ParticleSystem>();
    // Nothing plays by itself, so isPlaying() shows only what the manager or a caller started.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.3f;
    return ps;
  }
  static engine::Vec3 At(const engine::ParticleSystem* ps) { return ps->transform()->position(); }

  EffectsManager* effects = nullptr;
};

TEST_F(EffectsManagerTest, EachKindOfHitPlaysItsOwnSystemAtItsOwnPoint) {
  EXPECT_EQ(EffectsManager::Instance.get(), effects);
  // The flag picks the system: true plays hitParticlesPrefab, false plays groundHitParticles. No
  // frame runs between the sends, so one system shared by both would end up at the second point
  // only.
  GameEvents::HitPointReceive.Send({1, 2, 3}, true);
  GameEvents::HitPointReceive.Send({-4, 0, 5}, false);  // the same frame
  EXPECT_TRUE(effects->hitParticlesPrefab->isPlaying());
  EXPECT_TRUE(effects->groundHitParticles->isPlaying());
  EXPECT_NEAR((At(effects->hitParticlesPrefab) - engine::Vec3{1, 2, 3}).Length(), 0, 1e-5f);
  EXPECT_NEAR((At(effects->groundHitParticles) - engine::Vec3{-4, 0, 5}).Length(), 0, 1e-5f);
}

TEST_F(EffectsManagerTest, ADisabledManagerShowsNothing) {
  // Disabling must also end the subscription to HitPointReceive, which is why the send below has
  // no effect.
  effects->SetEnabled(false);
  GameEvents::HitPointReceive.Send({1, 2, 3}, true);
  EXPECT_FALSE(effects->hitParticlesPrefab->isPlaying());
}

TEST_F(EffectsManagerTest, TheAcidEffectHangsOnThePartAndGoesWithIt) {
  engine::SceneObject* arm = engine::SceneObject::Create("Arm");
  arm->transform()->SetPosition({2, 1, 0});
  engine::ParticleSystem* drip = effects->SpawnAcidDrippingVfxAt(arm->transform());
  ASSERT_NE(drip, nullptr);
  EXPECT_NE(drip, effects->acidDrippingVfx.get());
  EXPECT_EQ(drip->transform()->parent(), arm->transform());
  EXPECT_NEAR((drip->transform()->position() - engine::Vec3{2, 1, 0}).Length(), 0, 1e-5f);
  // For unit quaternions a dot product of 1 means the same rotation. The local rotation is
  // compared, so the result does not depend on how the arm is turned.
  EXPECT_NEAR(engine::Quat::Dot(drip->transform()->localRotation(), engine::Quat::Euler({90, 0, 0})), 1.0f, 1e-5f)
      << "the template's own turn is kept";
  EXPECT_FALSE(drip->isPlaying()) << "the caller plays it";
  // The Ref notices the destruction, whereas the raw drip pointer dangles once the arm is gone and
  // must not be read after that.
  engine::Ref<engine::ParticleSystem> ref = drip;
  engine::DestroyImmediate(arm);
  EXPECT_FALSE(ref);
  EXPECT_EQ(effects->SpawnAcidDrippingVfxAt(nullptr), nullptr);
}

}  // namespace
