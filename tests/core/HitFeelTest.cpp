// How a hit on a body part feels: the part flashes white for a moment, a takedown or a hard hit
// holds the game still for a few frames without stretching real-time delays, and the particles
// grow with the force.
#include <gtest/gtest.h>

#include "core/EffectsManager.h"
#include "core/GameEvents.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "engine/routines/Timers.h"
#include "engine/tweens/Tweens.h"

using namespace Torvik::Smackaroo::Scripts;
using Managers::EffectsManager;
using Managers::GameEvents;

namespace {

constexpr float kDt = 1.0f / 60;

// Hits are fed straight into OnBodyHit with a list of renderers, an impulse and whether the hit
// takes the body down, so no physics is involved. Several tests call TearDown and SetUp inside a
// loop to give each case a fresh manager and time scale.
class HitFeelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Time::timeScale = 1;
    engine::SceneObject* o = engine::SceneObject::Create("Effects");
    o->SetActive(false);
    effects = o->AddComponent<EffectsManager>();
    engine::SceneObject* hit = engine::SceneObject::Create("Hit", o->transform());
    auto* ps = hit->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    // No steady emission, one burst of 10 at time 0 and a lifetime of 1 s: the particle count one
    // frame after a hit is then exactly the size of the burst.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 10}};
    ps->startLifetime = 1;
    effects->hitParticlesPrefab = ps;
    // The fixture owns the materials, while the manager and the renderer only refer to them. The
    // pointers are compared later, so they must outlive every check.
    white = std::make_unique<engine::Material>();
    skin = std::make_unique<engine::Material>();
    ice = std::make_unique<engine::Material>();
    effects->hitFlashMaterial = white.get();
    o->SetActive(true);
    part = engine::SceneObject::Create("Spine")->AddComponent<engine::MeshRenderer>();
    part->sharedMaterials = {engine::Ref<engine::Material>(skin.get())};
  }
  void TearDown() override {
    engine::World::Get().Reset();
    // Set after the reset, because a manager that leaves in the middle of a stop writes the time
    // scale too.
    engine::Time::timeScale = 1;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Get().Frame(kDt);
  }
  engine::Material* Shown() const { return part->sharedMaterial(); }

  EffectsManager* effects = nullptr;
  engine::MeshRenderer* part = nullptr;
  std::unique_ptr<engine::Material> white, skin, ice;
};

TEST_F(HitFeelTest, TheStruckPartFlashesWhiteThenShowsItsOwnMaterialUnlessIceCameMeanwhile) {
  for (bool iceMeanwhile : {false, true}) {
    SCOPED_TRACE(iceMeanwhile ? "frozen during the flash" : "plain hit");
    part->sharedMaterials = {engine::Ref<engine::Material>(skin.get())};
    effects->OnBodyHit({part}, 50, false);
    EXPECT_EQ(Shown(), white.get());
    // Two frames are about 0.033 s, which must fall within the flash; the ten that follow bring it
    // to 0.2 s, by which time it must be over.
    Frames(2);
    EXPECT_EQ(Shown(), white.get()) << "still within the flash";
    // Someone else changes the material during the flash. Ending the flash must not put the
    // remembered skin back over the ice.
    if (iceMeanwhile) part->sharedMaterials = {engine::Ref<engine::Material>(ice.get())};
    Frames(10);
    EXPECT_EQ(Shown(), iceMeanwhile ? ice.get() : skin.get());
  }
}

TEST_F(HitFeelTest, TakedownsAndHardHitsHoldTheGameForAFewFramesOnly) {
  struct Case {
    const char* name;
    float impulse;
    bool takesDown;
    bool stops;
  };
  // A takedown stops the game whatever its force, even at 10. Without one the impulse decides: 50
  // does not stop it, 150 does.
  for (Case c : {Case{"takedown", 50, true, true}, Case{"light hit on a fallen body", 50, false, false},
                 Case{"hard hit on a fallen body", 150, false, true}, Case{"weak takedown", 10, true, true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    effects->OnBodyHit({}, c.impulse, c.takesDown);
    // The slowdown is checked before any frame runs, so it has to begin inside the OnBodyHit call
    // itself.
    EXPECT_EQ(engine::Time::timeScale < 1, c.stops);
    int stoppedFrames = 0;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      if (engine::Time::timeScale < 1) ++stoppedFrames;
    }
    if (c.stops) {
      // The bounds keep the stop between roughly 0.033 and 0.1 s at 60 frames a second.
      EXPECT_GE(stoppedFrames, 2);
      EXPECT_LE(stoppedFrames, 6);
    } else {
      EXPECT_EQ(stoppedFrames, 0);
    }
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the game runs at full speed again";
  }
}

TEST_F(HitFeelTest, RealTimeDelaysKeepTheirLengthThroughAHitStop) {
  for (bool hit : {false, true}) {
    SCOPED_TRACE(hit ? "with a hit-stop" : "without");
    TearDown();
    SetUp();
    // the level flow's timers, and the tweening library's real-time delayed calls
    int timerAt = -1, tweenAt = -1, frame = 0;
    // The final true asks for real time. A delay counted in scaled time would fire later than
    // frame 45 in the round with a hit, since the stop slows the scaled clock.
    engine::Timers::After(0.75f, [&] { timerAt = frame; }, true);
    engine::Tweens::DelayedCall(0.75f, [&] { tweenAt = frame; }, true);
    if (hit) effects->OnBodyHit({}, 100, true);
    // The callbacks capture frame by reference, so they record the frame being run when they fire;
    // -1 would mean they never did.
    for (frame = 1; frame <= 60; ++frame) Frames(1);
    EXPECT_EQ(timerAt, 45) << "0.75 s of real time at 60 frames a second";
    EXPECT_EQ(tweenAt, 45);
  }
}

TEST_F(HitFeelTest, ATimeScaleSetDuringTheStopIsKeptAndALeavingManagerRestoresItsOwn) {
  effects->OnBodyHit({}, 50, true);
  // Ending a stop may restore the scale only if it is still the one the stop set; otherwise this
  // 0.3 would be overwritten with 1.
  engine::Time::timeScale = 0.3f;  // a slow motion that started meanwhile
  Frames(10);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.3f);

  engine::Time::timeScale = 1;
  // Thirty frames let the first stop run out, so the next hit begins a stop of its own from full
  // speed.
  Frames(30);
  effects->OnBodyHit({}, 50, true);
  ASSERT_LT(engine::Time::timeScale, 1.0f);
  // No frame follows, so the manager must restore the scale while being disabled and not wait for
  // a timer.
  effects->SetEnabled(false);  // the scene goes mid-stop
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(HitFeelTest, HarderHitsThrowMoreParticles) {
  int counts[2] = {};
  const float impulses[2] = {50, 150};
  for (int i = 0; i < 2; ++i) {
    TearDown();
    SetUp();
    // The force goes in first: OnBodyHit carries the impulse, and the HitPointReceive send that
    // follows plays a burst scaled by it. With 50 giving 10 particles, 150 gives 10 * 150 / 50 =
    // 30.
    effects->OnBodyHit({}, impulses[i], false);
    GameEvents::HitPointReceive.Send({0, 1, 0}, true);
    Frames(1);
    counts[i] = effects->hitParticlesPrefab->particleCount();
  }
  EXPECT_EQ(counts[0], 10) << "a punch's hit: the burst as the scene made it";
  EXPECT_EQ(counts[1], 30) << "three times a punch: the burst twice more";
}

}  // namespace
