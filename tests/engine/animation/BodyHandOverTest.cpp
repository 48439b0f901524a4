// Animated bones carry kinematic body parts; once the player is off and a part turns dynamic,
// physics takes over from the pose the animation left.
#include "AnimationFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

using namespace animtest;

namespace {

class BodyHandOverTest : public AnimationTest {};

TEST_F(BodyHandOverTest, KinematicPartsFollowTheBonesUntilTheRagdollTakesOver) {
  AnimationClip* clip = NewClip("Sway", 1.0f, ClipWrapMode::Loop);
  clip->AddCurve("Hips/Spine", CurveProperty::LocalPosition).AddKey(0.0f, Vec3{0, 1, 0}).AddKey(1.0f, Vec3{2, 1, 0});
  AnimatorController* c = NewController();
  c->AddState(0, "Sway", clip);
  player->controller = c;
  auto* body = spine->sceneObject()->AddComponent<RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(true);
  spine->sceneObject()->AddComponent<SphereCollider>();

  Frame(0.1f, 6);  // the pose is at 0.5 s: spine x = 1
  EXPECT_NEAR(spine->position().x, 1.0f, 1e-4f);
  Frame(0.1f);  // the physics step of this frame picks up the pose of the last one
  EXPECT_NEAR(body->position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(body->position().y, 1.0f, 1e-3f);

  // The ragdoll takes over: animation off, the part dynamic. It falls from where it was.
  player->SetEnabled(false);
  float x = spine->position().x;
  body->SetKinematic(false);
  Frame(0.1f, 5);
  EXPECT_NEAR(spine->position().x, x, 0.05f);
  EXPECT_LT(spine->position().y, 0.9f) << "gravity moves the freed part; the player no longer writes it";
}

}  // namespace
