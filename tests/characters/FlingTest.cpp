// A rope that lets a body go throws the whole body: every part moves off alike, the joints hold
// and the limbs fall limply, however long it was held.
#include "RagdollFixture.h"

#include "characters/RagdollData.h"
#include "engine/physics/Joints.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Interfaces::RopeType;
using Torvik::Smackaroo::Scripts::ScriptableData::RagdollData;

TEST_F(RagdollTest, AFlungBodyMovesOffAsOneAndStaysInOnePiece) {
  for (const char* grabbed : {"Spine", "LowerArm_R", "LowerLeg_L"}) {
    SCOPED_TRACE(grabbed);
    TearDown();
    SetUp();
    auto* data = Resources::Load<RagdollData>("Data/RagdollData");
    ASSERT_NE(data, nullptr);
    data->pushForce = 50;  // the game's tuning
    data->afterDeathPunchForce = 200;
    Ground();
    AlienProfile* alien = SpawnAlien({0, 0, 0}, 180);
    Step(3);
    ReceiverRagdoll* part = Part(alien, grabbed);
    ASSERT_NE(part->Attach(), nullptr);
    Seconds(0.5f);  // held well past the 0.2 s after which a downed body takes the after-death push
    std::vector<Vec3> before;
    float mass = 0;
    for (auto& rb : alien->allRb) {
      before.push_back(rb->velocity());
      mass += rb->mass;
    }
    part->Release({0, 0, 5}, RopeType::WhipRope);  // a whip's fling
    ASSERT_TRUE(alien->IsKilled());
    for (size_t i = 0; i < alien->allRb.size(); ++i)
      EXPECT_NEAR((alien->allRb[i]->velocity() - before[i]).z, 5 * 50 / mass, 1e-3f) << alien->allRb[i]->name();
    Seconds(2);
    for (CharacterJoint* j : alien->sceneObject()->GetComponentsInChildren<CharacterJoint>(true)) {
      Vec3 here = j->transform()->TransformPoint(j->anchor);
      Vec3 there = j->connectedBody->transform()->TransformPoint(j->connectedAnchor);
      EXPECT_LT(Vec3::Distance(here, there), 0.05f) << j->name() << " came apart";
    }
    for (ReceiverRagdoll* p : Parts(alien)) EXPECT_GT(p->rb()->position().y, -0.05f) << p->name() << " sank";
  }
}

TEST_F(RagdollTest, ABodyKnockedByAnotherFallsAwayFromThePlayer) {
  Ground();
  AlienProfile* thrown = SpawnAlien({0, 0, 0}, 180);
  AlienProfile* standing = SpawnAlien({0.6f, 0, 0}, 180);
  Step(2);
  Collision touch;
  touch.sceneObject = Part(standing, "Spine")->sceneObject();
  Part(thrown, "LowerArm_R")->OnContactBegin(touch);
  ASSERT_TRUE(standing->IsKilled());
  // the player looks along +z at the stage
  EXPECT_GT(Part(standing, "Spine")->rb()->velocity().z, 1.0f);
}

}  // namespace
}  // namespace ragdoll_test
