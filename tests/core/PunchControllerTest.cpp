// The punching arm end to end: the hold, the tremble, the extension to the aimed point and the
// return, as the tweens' durations and curves say; a press during the punch snaps the arm back.
#include <algorithm>
#include <cmath>
#include <vector>

#include "InputTestRig.h"
#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/PunchController.h"
#include "engine/data/Resources.h"

using namespace input_test;
using Managers::GameEvents;
using Systems::Controllers::PunchController;

namespace {

constexpr float kDt = 1.0f / 60;

int g_punchHits = 0;
void CountPunchHit() { ++g_punchHits; }

class PunchControllerTest : public InputRigTest {
 protected:
  void SetUp() override {
    InputRigTest::SetUp();
    engine::Resources::SetRoot(std::string(SMK_ASSETS_DIR) + "/Resources");
    engine::SceneObject* audioObject = engine::SceneObject::Create("Audio");
    audioObject->SetActive(false);  // the table is in place before the manager is created
    audio = audioObject->AddComponent<Managers::AudioManager>();
    audio->sounds.push_back({"Punch", {}, 0.5f, 1, false});
    audioObject->SetActive(true);

    punch = MakeController<PunchController>();
    engine::SceneObject* rot = engine::SceneObject::Create("RotationalPivot", punch->transform());
    engine::SceneObject* arm = engine::SceneObject::Create("Arm", rot->transform());
    arm->transform()->SetLocalScale({1, 1, 1.2f});
    engine::SceneObject* glove = engine::SceneObject::Create("Glove", arm->transform());
    glove->transform()->SetLocalPosition({0, 0, 1});
    punch->rotationalPivot = rot->transform();
    punch->playerArm = arm->transform();
    punch->damageCol = glove->AddComponent<engine::SphereCollider>();
    // Durations off the 1/60 s grid, so no frame sits exactly on the end of a tween.
    punch->punchingDelay = 0.21f;
    punch->returningDelay = 0.31f;
    punch->rotationalPower = 4;
    punch->scaleFrontCurve = engine::AnimationCurve({{0, 0, 0, 2.5f}, {1, 1, 0, 0}});
    punch->scaleBackCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    punch->distanceOffset = 0.5f;
    punch->sceneObject()->SetActive(true);
    Frame();  // first frame: rest values recorded

    g_punchHits = 0;
    GameEvents::PunchHitEvent.Listen(&CountPunchHit);
  }
  void TearDown() override {
    GameEvents::PunchHitEvent.Remove(&CountPunchHit);
    InputRigTest::TearDown();
  }

  float ArmLength() const { return punch->playerArm->localScale().z; }
  // Distance from the arm to where the aim at `screen` meets the wall.
  float DistanceTo(engine::Vec2 screen) const { return (WallPointAt(screen) - punch->playerArm->position()).Length(); }

  // The arm's length over the frames after a release that punches to `distance`, from the
  // tweens: out over punchingDelay along the front curve, then (from the frame after the end)
  // back to rest over returningDelay along the back curve.
  std::vector<float> ExpectedLengths(float distance, int frames) const {
    const float rest = punch->_startingScale;
    const float end = distance + punch->distanceOffset;
    std::vector<float> out;
    int k = 1;
    for (; static_cast<int>(out.size()) < frames; ++k) {
      float t = k * kDt;
      if (t < punch->punchingDelay) {
        out.push_back(rest + (end - rest) * punch->scaleFrontCurve.Evaluate(t / punch->punchingDelay));
      } else {
        out.push_back(end);
        break;
      }
    }
    for (int j = 1; static_cast<int>(out.size()) < frames; ++j) {
      float t = j * kDt;
      out.push_back(t < punch->returningDelay
                        ? end + (rest - end) * punch->scaleBackCurve.Evaluate(t / punch->returningDelay)
                        : rest);
    }
    return out;
  }

  Managers::AudioManager* audio = nullptr;
  PunchController* punch = nullptr;
};

TEST_F(PunchControllerTest, AHoldShowsTheMarkerHidesTheHintAndTrembles) {
  ASSERT_FALSE(target->sceneObject()->activeSelf());
  ASSERT_TRUE(hintHand->activeSelf());
  Press({270, 480});
  Frame();
  EXPECT_TRUE(punch->IsMouseDown);
  EXPECT_TRUE(target->sceneObject()->activeSelf());
  EXPECT_FALSE(hintHand->activeSelf());

  std::vector<engine::Vec3> angles;
  for (int i = 0; i < 6; ++i) {
    Frame();
    engine::Quat q = punch->rotationalPivot->localRotation();
    // Reconstruct the angles the tremble wrote: x and z in [-0.1, power - 0.1], y zero.
    engine::Vec3 e = q.EulerAngles();
    auto wrap = [](float a) { return a > 180 ? a - 360 : a; };
    e = {wrap(e.x), wrap(e.y), wrap(e.z)};
    EXPECT_GE(e.x, -0.1f - 1e-3f);
    EXPECT_LE(e.x, punch->rotationalPower - 0.1f + 1e-3f);
    EXPECT_GE(e.z, -0.1f - 1e-3f);
    EXPECT_LE(e.z, punch->rotationalPower - 0.1f + 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    angles.push_back(e);
  }
  EXPECT_NE(angles.front().x, angles.back().x) << "fresh random angles every frame";

  Release({270, 480});
  Frame();
  EXPECT_NEAR(engine::Quat::Dot(punch->rotationalPivot->localRotation(), punch->_startRotOfPivot), 1.0f, 1e-6f);
  EXPECT_FALSE(target->sceneObject()->activeSelf());
}

TEST_F(PunchControllerTest, AReleasePunchesToTheAimedPointAndComesBack) {
  Press({270, 600});
  Frames(3);
  const float distance = DistanceTo({270, 600});
  Release({270, 600});
  Frame();
  EXPECT_EQ(g_punchHits, 1);
  EXPECT_TRUE(audio->FindSound("Punch")->source->isPlaying());
  EXPECT_TRUE(punch->damageCol->enabled());

  const std::vector<float> expected = ExpectedLengths(distance, 40);
  for (size_t i = 0; i < expected.size(); ++i) {
    Frame();
    EXPECT_NEAR(ArmLength(), expected[i], 1e-3f) << "frame " << i + 1 << " after the release";
    // Armed while extending and until a physics step has seen the end of the extension (one
    // 0.02 s step, so at most two frames more); off from then on.
    const float t = (i + 1) * kDt;
    if (t < punch->punchingDelay) {
      EXPECT_TRUE(punch->damageCol->enabled()) << "frame " << i + 1;
    } else if (t > punch->punchingDelay + 2 * kDt + 1e-4f) {
      EXPECT_FALSE(punch->damageCol->enabled()) << "frame " << i + 1;
    }
  }
  EXPECT_NEAR(ArmLength(), 1.2f, 1e-5f);
  // At full length the glove reached the aimed point plus the level's extra reach.
  EXPECT_GT(*std::max_element(expected.begin(), expected.end()), distance);
}

// The arm starts below and beside the eye: its own ray can meet the top of something in front
// (a bench, a wall, a body) where the finger pressed on what shows above it. The punch still
// reaches the pressed point, through what stood in the arm's way.
TEST_F(PunchControllerTest, APunchReachesThePressedPointPastWhatStandsInTheArmsWay) {
  MakeWall("Ledge", {0, -0.55f, 5}, {2, 0.9f, 0.2f});  // below the eye's line, across the arm's
  Press({270, 480});
  Frames(3);
  ASSERT_TRUE(punch->HasPunchTarget());
  EXPECT_LT(punch->HittingData.point.z, 5.5f) << "the arm's own ray meets the ledge";
  const float distance = DistanceTo({270, 480});
  Release({270, 480});
  float longest = 0;
  for (int i = 0; i < 30; ++i) {
    Frame();
    longest = std::max(longest, ArmLength());
  }
  EXPECT_NEAR(longest, distance + punch->distanceOffset, 1e-3f) << "to the wall the finger pressed on";
}

TEST_F(PunchControllerTest, APressDuringThePunchSnapsTheArmBack) {
  for (int pressAfter : {3, 16}) {  // while extending, while returning
    SCOPED_TRACE("second press " + std::to_string(pressAfter) + " frames after the release");
    Press({270, 480});
    Frame();
    Release({270, 480});
    Frames(pressAfter);
    ASSERT_NE(ArmLength(), 1.2f);
    punch->playerArm->SetLocalPosition({0, 0.01f, 0});  // knocked out of place
    Press({270, 480});
    Frame();
    EXPECT_FLOAT_EQ(ArmLength(), 1.2f);
    EXPECT_NEAR(punch->playerArm->localPosition().Length(), 0, 1e-6f);
    EXPECT_FALSE(punch->damageCol->enabled()) << "a punch cut short does not stay armed";
    Frames(30);
    EXPECT_FLOAT_EQ(ArmLength(), 1.2f) << "the old tweens are gone";
    Release({270, 480});
    Frames(60);
  }
}

TEST_F(PunchControllerTest, WithNothingToHitThePunchReachesItsFixedLength) {
  wall->sceneObject()->SetActive(false);
  Press({270, 480});
  Frames(2);
  Release({270, 480});
  Frames(static_cast<int>(std::ceil(punch->punchingDelay / kDt)) + 1);
  EXPECT_NEAR(ArmLength(), PunchController::MissReach + punch->distanceOffset, 1e-4f);
}

TEST_F(PunchControllerTest, TheHintStaysHiddenAndTheFirstPressAimsAtOnce) {
  Press({100, 700});
  Frame();
  EXPECT_NEAR(target->position().x, 100, 1e-3f);
  EXPECT_NEAR(target->position().y, 700, 1e-3f);
  ExpectSameDirection(punch->lookingPivot->forward(), WallPointAt({100, 700}) - punch->lookingPivot->position(),
                      "pivot");
  Release({100, 700});
  Frames(40);
  EXPECT_FALSE(hintHand->activeSelf());
}

}  // namespace
