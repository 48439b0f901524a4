// A marble or cannon ball that strikes a standing character, in real physics on a real ground:
// the body goes down, away from the shooter, and no part of it ends inside the ground.
#include <algorithm>

#include "ProjectileFixture.h"
#include "characters/RagdollData.h"
#include "engine/render/RendererComponent.h"

namespace projectile_test {
namespace {

struct FallCase {
  const char* name;
  Vec3 aim;         // the point of the character the ball flies at
  Vec3 way;         // the way it flies (the shooter stands behind it)
};

TEST_F(ProjectileTest, AStruckCharacterFallsAwayFromTheShotAndStaysOnTheGround) {
  const FallCase cases[] = {
      {"head, straight on", {0, 1.62f, 0}, {0, 0, 1}},
      {"chest, straight on", {0, 1.3f, 0}, {0, 0, 1}},
      {"a leg, straight on", {0.1f, 0.6f, 0}, {0, 0, 1}},
      {"head, from the left", {0, 1.62f, 0}, Vec3{0.5f, 0, 1}.Normalized()},
      {"top of the head", {0, 1.72f, 0}, {0, 0, 1}},
      {"head, rising shot", {0, 1.6f, 0}, Vec3{0, 0.15f, 1}.Normalized()},
      {"chest, shot the other way", {0, 1.3f, 0}, {0, 0, -1}},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // the push of the game's own tuning (the force adjuster copies it into the shared settings)
    if (auto* data = Resources::Load<ScriptableData::RagdollData>("Data/RagdollData")) data->pushForce = 50;
    Ground();
    // facing the shooter, as characters stand on a stage
    AlienProfile* alien = SpawnAlien({0, 0, 0}, c.way.z > 0 ? 180.0f : 0.0f);
    Step(5);
    const Vec3 hipsBefore = Part(alien, "Hips")->transform()->position();
    CanonProjectile* ball = Ball(c.aim - c.way * 3, false);
    ball->GetComponent<SphereCollider>()->radius = 0.06f;  // the slingshot's marble
    ball->forceMultiplier = 1;
    ball->forceAmount = 18;
    ball->ForceInTheDirectionOf(c.way);
    Seconds(3);
    ASSERT_TRUE(Down(alien)) << "the ball never reached the character";
    const Vec3 hips = Part(alien, "Hips")->transform()->position();
    const Vec3 moved = hips - hipsBefore;
    EXPECT_GT(moved.x * c.way.x + moved.z * c.way.z, 0.2f) << "the body went towards the shooter";
    float headY = Part(alien, "Head")->transform()->position().y;
    EXPECT_LT(headY, 0.8f) << "the head is still up: the character did not go down";
    float lowest = 1e9f;
    std::vector<Vec3> vertices, normals;
    for (SkinnedMeshRenderer* mesh : alien->sceneObject()->GetComponentsInChildren<SkinnedMeshRenderer>(false)) {
      mesh->ComputeSkinned(vertices, normals);
      for (const Vec3& v : vertices) lowest = std::min(lowest, v.y);
    }
    EXPECT_GT(lowest, -0.05f) << "a part sank into the ground";
  }
}

}  // namespace
}  // namespace projectile_test
