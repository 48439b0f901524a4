// The IK pass: who gets called and when, and how the look-at goal turns the head.
#include "AnimationFixture.h"

#include "engine/animation/IKPassReceiver.h"

using namespace animtest;

namespace animtest {

// Looks at `target` on every pass, as a head-rotator behaviour would.
class LookProbe : public Behaviour, public IIKPassReceiver {
  SMK_CLASS(LookProbe, Behaviour)
 public:
  Ref<Transform> target;
  float weight = 1;
  float clampWeight = 0;
  std::vector<int> passes;
  void OnIKPass(int layer) override {
    // Recorded before the target check, so a test can tell that the pass ran even when no goal was
    // set.
    passes.push_back(layer);
    auto* p = GetComponent<AnimationPlayer>();
    // Returning without setting a goal is how the tests let go of the look-at; the goal is given
    // anew on each pass and not kept.
    if (!target) return;
    p->SetLookAtWeight(weight, 0, 1, 0, clampWeight);
    p->SetLookAtPosition(target->position());
  }
};

}  // namespace animtest

SMK_REGISTER(LookProbe, "Tests.Animation.LookProbe") {}

namespace {

class IKTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    controller = NewController();
    // The state has no clip, so nothing animates the head and its turn comes from the look-at
    // alone.
    controller->AddState(0, "Idle", nullptr);
    player->controller = controller;
    probe = root->AddComponent<LookProbe>();
    target = SceneObject::Create("Target")->transform();
    probe->target = target;
  }
  // Angle between the head's forward axis and the direction to the target.
  float AngleToTarget() const {
    Vec3 f = head->forward();
    Vec3 to = (target->position() - head->position()).Normalized();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    return std::acos(Clamp(Vec3::Dot(f, to), -1.0f, 1.0f)) * kRad2Deg;
  }
  // A world rotation, which equals the head's own turn here because no bone above it is rotated.
  float HeadTurn() const { return Quat::Angle(head->rotation(), Quat::Identity()); }

  AnimatorController* controller = nullptr;
  LookProbe* probe = nullptr;
  Transform* target = nullptr;
};

TEST_F(IKTest, TheHeadTurnsTowardTheTargetByWeightAndClamp) {
  struct Case {
    const char* what;
    Vec3 targetOffset;  // from the head (at 0, 1.5, 0, facing +z)
    float weight, clampWeight, expectedTurn;
  };
  // The turn is the angle to the target times the weight, limited by the clamp: 90 degrees to the
  // side at half weight gives 45. A clamp of 0.5 leaves 90 of the 180 degrees needed for a target
  // behind, and a clamp of 1 leaves none.
  const Case cases[] = {
      {"full weight to the side", {1, 0, 0}, 1, 0, 90},
      {"half weight", {1, 0, 0}, 0.5f, 0, 45},
      {"no weight", {1, 0, 0}, 0, 0, 0},
      {"up and ahead", {0, 1, 1}, 1, 0, 45},
      {"behind, clamped to 90 degrees", {0, 0, -1}, 1, 0.5f, 90},
      {"clamp 1 cannot turn", {1, 0, 0}, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a straight head, so the turn left by the case before cannot leak into
    // the next.
    head->SetLocalRotation(Quat::Identity());
    target->SetPosition(Vec3{0, 1.5f, 0} + c.targetOffset);
    probe->weight = c.weight;
    probe->clampWeight = c.clampWeight;
    Frame();
    EXPECT_NEAR(HeadTurn(), c.expectedTurn, 0.05f);
    // Only full weight without a clamp is expected to point straight at the target; the other
    // cases may stop short of it.
    if (c.weight == 1 && c.clampWeight == 0) {
      EXPECT_NEAR(AngleToTarget(), 0, 0.05f);
    }
  }
}

TEST_F(IKTest, LookAtIsNotCumulativeAndLetsGoWhenTheGoalIsGone) {
  target->SetPosition({1, 1.5f, 0});
  probe->weight = 0.5f;
  // If each frame started from the last result, three frames would give 45, 67.5 and 78.75
  // degrees. Staying at 45 means the player starts again from the pose without the look-at.
  Frame(0.1f, 3);
  EXPECT_NEAR(HeadTurn(), 45, 0.05f) << "the same half turn every frame, not a creep toward the target";
  probe->target = nullptr;  // sets no goal any more
  Frame();
  EXPECT_NEAR(HeadTurn(), 0, 0.05f) << "the head returns to its pose without a look-at";
  probe->target = target;
  Frame();
  // Written after the last look-at. When the goal goes away, the player may take back only a
  // rotation it wrote itself, so this one has to survive.
  head->SetLocalRotation(Quat::Euler(0, -30, 0));  // someone else turns the head
  probe->target = nullptr;
  Frame();
  EXPECT_NEAR(Quat::Angle(head->localRotation(), Quat::Euler(0, -30, 0)), 0, 0.05f)
      << "a rotation written by others is not undone";
}

TEST_F(IKTest, LookAtRidesOnTopOfTheAnimatedHead) {
  AnimationClip* nod = NewClip("Nod", 1.0f, ClipWrapMode::Loop);
  // A single key holds yaw -20 for the whole clip, so the animated base is the same at whatever
  // time the frames land.
  nod->AddCurve("Hips/Spine/Head", CurveProperty::LocalEulerAngles).AddKey(0.0f, Vec3{0, -20, 0});
  controller->state(0, 0)->clip = nod;
  target->SetPosition({1, 1.5f, 0});
  probe->weight = 0.5f;
  Frame(0.1f, 2);
  // Animated facing is yaw -20; half of the remaining 110 degrees gives yaw 35.
  EXPECT_NEAR(Quat::Angle(head->localRotation(), Quat::Euler(0, 35, 0)), 0, 0.05f);
  probe->target = nullptr;
  Frame();
  EXPECT_NEAR(Quat::Angle(head->localRotation(), Quat::Euler(0, -20, 0)), 0, 0.05f);
}

TEST_F(IKTest, PassesRunOnlyWhileThePlayerIsOnAndForIKLayers) {
  int upper = controller->AddLayer("Upper");
  controller->AddState(upper, "Idle", nullptr);
  int silent = controller->AddLayer("NoIK");
  controller->AddState(silent, "Idle", nullptr);
  controller->layer(silent)->ikPass = false;
  target->SetPosition({1, 1.5f, 0});

  Frame();
  // The pass runs once per layer in layer order, and the third layer is missing because its ikPass
  // is off.
  EXPECT_EQ(probe->passes, (std::vector<int>{0, 1}));
  probe->passes.clear();
  player->SetEnabled(false);
  // The look-at of the first frame left the head turned, so it is straightened by hand before
  // checking that nothing turns it again.
  head->SetLocalRotation(Quat::Identity());
  Frame(0.1f, 2);
  EXPECT_TRUE(probe->passes.empty());
  EXPECT_NEAR(HeadTurn(), 0, 1e-3f) << "no look-at while the player is off";
  player->Update(0.1f);  // explicit evaluation of a switched-off player: no IK either
  EXPECT_TRUE(probe->passes.empty());
  player->SetEnabled(true);
  probe->SetEnabled(false);
  Frame();
  EXPECT_TRUE(probe->passes.empty()) << "a disabled receiver is skipped";

  LogCapture log;
  // Both calls come from the test body and not from inside OnIKPass, yet they give one warning
  // together.
  player->SetLookAtWeight(1);
  player->SetLookAtPosition({0, 0, 0});
  EXPECT_EQ(log.Count(LogLevel::Warning, "outside the IK pass"), 1);
}

TEST_F(IKTest, TheHeadBoneComesFromTheFieldTheAvatarOrItsName) {
  EXPECT_EQ(player->FindHeadBone(), head) << "found by name";

  Transform* neck = SceneObject::Create("Neck", spine)->transform();
  auto avatar = std::make_unique<Avatar>();
  avatar->humanBones.push_back(HumanBone{"Head", "Hips/Spine/Neck"});
  AnimationPlayer* other = SceneObject::Create("Other")->AddComponent<AnimationPlayer>();
  // This object has no avatar, no head field and no child called Head, so the search ends with
  // null.
  EXPECT_EQ(other->FindHeadBone(), nullptr);

  // A second player on the same root, so the avatar and the field are tried without anything the
  // first player may have looked up already. The rig still contains a bone named Head, which both
  // must beat.
  AnimationPlayer* fresh = root->AddComponent<AnimationPlayer>();
  fresh->avatar = avatar.get();
  EXPECT_EQ(fresh->FindHeadBone(), neck) << "the avatar's mapping before the name";
  fresh->headBone = spine;
  EXPECT_EQ(fresh->FindHeadBone(), spine) << "the field before anything";
}

}  // namespace
