// The camera shake after takedowns, the rig's noise stage it turns up, and the firing tank that
// shakes it too.
#include <gtest/gtest.h>

#include "core/EffectsManager.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/store/Store.h"
#include "engine/tweens/TweenAnimation.h"
#include "sdk/Vibration.h"
#include "weapons/CameraShake.h"
#include "weapons/FireTank.h"
#include "weapons/LookAtTarget.h"

using namespace engine;
using Torvik::Smackaroo::Scripts::Components::CameraShake;
using Torvik::Smackaroo::Scripts::Components::FireTank;
using Torvik::Smackaroo::Scripts::Components::LookAtTarget;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using Torvik::Smackaroo::Scripts::Managers::GameEvents;

namespace {

constexpr float kDt = 1.0f / 60;

// Builds a camera and a separate rig carrying the noise stage and the shake. World, Store, Time
// and Vibration are global, so SetUp puts them into a known state before each test.
class CameraShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Store::DeleteAll();
    // Pulses are still counted with the device disallowed; the tests below read PulseCount.
    Vibration::SetDeviceAllowed(false);
    Time::timeScale = 1;
    SceneObject* camObject = SceneObject::Create("LevelCamera");
    camObject->transform()->SetPosition({0, 1.5f, -5});
    camObject->transform()->SetEulerAngles({5, 0, 0});
    camera = camObject->AddComponent<Camera>();
    SceneObject* rigObject = SceneObject::Create("CameraRig");
    // The rig stays inactive until its components and fields are in place. The shake's start-up
    // then runs at SetActive(true), when there is a noise stage on the object to find.
    rigObject->SetActive(false);
    rig = rigObject->AddComponent<CameraRig>();
    noise = rigObject->AddComponent<CameraNoise>();
    noise->amplitudeGain = 0;
    shake = rigObject->AddComponent<CameraShake>();
    shake->cmCamera = rig;
    // 7 and 1 differ from the 2 and 0.15 that the first test expects, so that test can tell
    // whether start-up replaced them.
    shake->intensity = 7;  // the scene's values are replaced when it is created
    shake->time = 1;
    rigObject->SetActive(true);
    // Taken before any frame has run and with the gain at 0, so no noise offset is part of the
    // rest pose.
    restPosition = camObject->transform()->localPosition();
    restRotation = camObject->transform()->localRotation();
  }
  void TearDown() override {
    Store::DeleteAll();
    World::Get().Reset();
  }
  static void Frame() { World::Get().Frame(kDt); }
  // The dot product is taken as an absolute value because a quaternion and its negative describe
  // the same rotation.
  bool CameraAtRest() const {
    Transform* t = camera->transform();
    return (t->localPosition() - restPosition).Length() < 1e-5f &&
           std::abs(Quat::Dot(t->localRotation(), restRotation)) > 1 - 1e-6f;
  }
  static void TakeDown() { GameEvents::HitReceive.Send(nullptr); }

  Ref<Camera> camera;
  Ref<CameraRig> rig;
  Ref<CameraNoise> noise;
  Ref<CameraShake> shake;
  Vec3 restPosition;
  Quat restRotation;
};

TEST_F(CameraShakeTest, CreationTakesTheNoiseStageAndItsOwnIntensityAndTime) {
  EXPECT_EQ(shake->_perlin.get(), noise.get());
  EXPECT_EQ(shake->intensity, 2);
  EXPECT_FLOAT_EQ(shake->time, 0.15f);
  EXPECT_EQ(rig->DrivenCamera(), camera.get()) << "no camera set: the one that draws first";
}

TEST_F(CameraShakeTest, TakedownsWithinTheShakeKeepItGoingUntilTimeAfterTheLastEachWithAPulse) {
  TakeDown();
  Frame();
  EXPECT_EQ(noise->amplitudeGain, 2);
  EXPECT_FALSE(CameraAtRest()) << "the noise moves the camera";
  // Two more takedowns, 0.1 s apart: each starts the 0.15 s again.
  for (int i = 0; i < 6; ++i) Frame();
  TakeDown();
  for (int i = 0; i < 6; ++i) Frame();
  // Thirteen frames, about 0.217 s, have passed since the first takedown. Without the restart by
  // the second one, the 0.15 s would be over and the gain 0.
  EXPECT_EQ(noise->amplitudeGain, 2) << "0.2 s after the first, 0.1 s after the second";
  TakeDown();
  int frames = 0;
  // The limit of 60 frames makes a shake that never ends fail the check below instead of hanging
  // the test.
  while (noise->amplitudeGain > 0 && frames < 60) {
    Frame();
    ++frames;
  }
  // 0.15 s is nine frames of 1/60 s (ten when the sum of frame times falls just short).
  EXPECT_NEAR(frames * kDt, 0.15f, kDt + 1e-4f);
  EXPECT_EQ(Vibration::PulseCount(), 3) << "one pulse per takedown";
  // One more frame lets the noise stage act on the gain of 0 before the camera's pose is checked.
  Frame();
  EXPECT_TRUE(CameraAtRest()) << "with the gain at 0 the camera is back where it was";
}

TEST_F(CameraShakeTest, TheShakeGrowsWithTheForceOfTheHitThatTookTheCharacterDown) {
  using Torvik::Smackaroo::Scripts::Managers::EffectsManager;
  EffectsManager* effects = SceneObject::Create("Effects")->AddComponent<EffectsManager>();
  struct Case {
    float impulse;  // 0: a takedown with no hit (a trap, a tank)
    float gain;
  };
  // From 25 to 150 the expected gain rises by 0.016 per unit of impulse: 25 gives 1.6, 50 gives
  // the plain intensity of 2, and 150 gives 3.6. 1000 gives 3.6 as well, so the growth is capped.
  // No hit at all gives 2, not the low end of that line.
  for (Case c : {Case{0, 2}, Case{50, 2}, Case{25, 1.6f}, Case{150, 3.6f}, Case{1000, 3.6f}}) {
    SCOPED_TRACE(c.impulse);
    Frame();  // a new frame: the force of the last one is gone
    // The hit has to be reported before the takedown and in the same frame, since the shake takes
    // its strength from the force known at that moment.
    if (c.impulse > 0) effects->OnBodyHit({}, c.impulse, false);
    GameEvents::HitReceive.Send(nullptr);
    // No frame runs between the event and this check, so the handler itself must set the gain.
    EXPECT_NEAR(noise->amplitudeGain, c.gain, 1e-4f);
  }
  Time::timeScale = 1;
}

TEST_F(CameraShakeTest, NoPulseWhenThePlayerSwitchedVibrationOff) {
  // 1 means switched off here, whatever the name suggests: two takedowns then give no pulse, while
  // tests that leave the setting alone count one for each.
  PrefsData::IsVibrationOn = 1;
  TakeDown();
  TakeDown();
  Frame();
  EXPECT_EQ(noise->amplitudeGain, 2) << "the camera still shakes";
  EXPECT_EQ(Vibration::PulseCount(), 0);
}

TEST_F(CameraShakeTest, WithoutARigTheShakeStillTimesAndPulses) {
  SceneObject* o = SceneObject::Create("LoneShake");
  CameraShake* lone = o->AddComponent<CameraShake>();
  // The fixture's shake stops listening, so the one pulse counted below can be put down to the
  // lone shake.
  GameEvents::HitReceive.Remove(shake.get(), &CameraShake::ApplyCameraShake);
  lone->ApplyCameraShake(nullptr);
  Frame();
  EXPECT_GT(lone->_shakeTimer, 0);
  EXPECT_EQ(Vibration::PulseCount(), 1);
}

TEST_F(CameraShakeTest, TheNoiseOnlyTakesBackItsOwnOffset) {
  // An enabled shake could write the gain itself and undo the values set by hand here.
  shake->SetEnabled(false);  // the stage alone, at gains set by hand
  noise->amplitudeGain = 1;
  Frame();
  ASSERT_FALSE(CameraAtRest());
  // Someone moves the camera while it shakes: that move stays once the noise stops.
  camera->transform()->SetLocalPosition(camera->transform()->localPosition() + Vec3{0, 0, 2});
  noise->amplitudeGain = 0;
  Frame();
  // The stage must subtract its own offset, not put back a remembered pose: the camera belongs at
  // z -3, and a restored rest pose would drop it back to -5.
  EXPECT_NEAR((camera->transform()->localPosition() - (restPosition + Vec3{0, 0, 2})).Length(), 0, 1e-5f);
  // A stage switched off gives its offset back at once.
  noise->amplitudeGain = 1;
  Frame();
  noise->SetEnabled(false);
  // No frame runs after SetEnabled(false), so the offset has to be removed by the switching off
  // itself.
  EXPECT_NEAR((camera->transform()->localPosition() - (restPosition + Vec3{0, 0, 2})).Length(), 0, 1e-5f);
}

TEST_F(CameraShakeTest, TheTankReplaysItsAnimationsShowsTheFireballAndShakesTheScenesCamera) {
  SceneObject* tankObject = SceneObject::Create("FireTank");
  // Kept inactive while it is wired, so the tank and its animations start up with their fields
  // set.
  tankObject->SetActive(false);
  TweenAnimation* recoil = tankObject->AddComponent<TweenAnimation>();
  recoil->kind = TweenAnimationKind::LocalMove;
  recoil->endValue = {0, 0, -0.3f};
  recoil->duration = 0.2f;
  recoil->autoplay = false;
  SceneObject* ball = SceneObject::Create("Fireball", tankObject->transform());
  // The fireball starts hidden, and neither animation plays by itself, so what is visible and
  // playing after a shot is the work of FireTheTank.
  ball->SetActive(false);
  TweenAnimation* flight = ball->AddComponent<TweenAnimation>();
  flight->kind = TweenAnimationKind::LocalMove;
  flight->endValue = {0, 2, 6};
  flight->duration = 0.5f;
  flight->autoplay = false;
  FireTank* tank = tankObject->AddComponent<FireTank>();
  tank->anim = recoil;
  tank->fireballAnim = flight;
  tankObject->SetActive(true);

  for (int shot = 1; shot <= 2; ++shot) {
    SCOPED_TRACE(shot);
    tank->FireTheTank();
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_TRUE(recoil->IsPlaying());
    EXPECT_TRUE(flight->IsPlaying());
    EXPECT_EQ(tank->shaker.get(), shake.get()) << "an empty shaker takes the scene's";
    Frame();
    EXPECT_EQ(noise->amplitudeGain, 2);
    EXPECT_EQ(Vibration::PulseCount(), shot);
    // With the frame above this makes eleven, about 0.183 s. The shake of 0.15 s is over, but the
    // recoil of 0.2 s and the flight of 0.5 s are not, so the second shot arrives in the middle of
    // both animations and must restart them.
    for (int i = 0; i < 10; ++i) Frame();
    // the second shot starts again from where the first one started
    if (shot == 1) {
      EXPECT_GT(ball->transform()->localPosition().z, 0);
    }
  }
}

TEST_F(CameraShakeTest, LookAtTargetEasesTowardsItsTarget) {
  SceneObject* looker = SceneObject::Create("Turret");
  SceneObject* target = SceneObject::Create("Target");
  target->transform()->SetPosition({5, 0, 0});
  looker->AddComponent<LookAtTarget>()->target = target->transform();
  const Quat wanted = Quat::LookRotation({1, 0, 0});
  Frame();
  const float first = std::abs(Quat::Dot(looker->transform()->rotation(), wanted));
  // The upper limit catches a turn that snaps to the target at once; the check after 60 more
  // frames catches one that never gets there.
  EXPECT_LT(first, 1 - 1e-4f) << "one frame goes only part of the way";
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_GT(std::abs(Quat::Dot(looker->transform()->rotation(), wanted)), 1 - 1e-5f);
}

}  // namespace
