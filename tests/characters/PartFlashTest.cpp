// A weapon's hit shows on the part it struck only, and bodies tumbling over a fallen one are no
// hits to show.
#include "RagdollFixture.h"

#include "core/EffectsManager.h"
#include "engine/render/RendererComponent.h"

namespace ragdoll_test {
namespace {

using Torvik::Smackaroo::Scripts::Managers::EffectsManager;

class PartFlashTest : public RagdollTest {
 protected:
  void SetUp() override {
    RagdollTest::SetUp();
    SceneObject* fx = SceneObject::Create("Effects");
    effects = fx->AddComponent<EffectsManager>();
    white = std::make_unique<Material>();
    effects->hitFlashMaterial = white.get();
  }
  void TearDown() override {
    RagdollTest::TearDown();
    Time::timeScale = 1;
  }
  // The meshes of the part's own children (not those of the parts below it).
  static std::vector<RendererComponent*> OwnMeshes(ReceiverRagdoll* part) {
    std::vector<RendererComponent*> out;
    Transform* t = part->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (!t->GetChild(i)->sceneObject()->GetComponent<ReceiverRagdoll>())
        for (auto* r : t->GetChild(i)->sceneObject()->GetComponentsInChildren<RendererComponent>(false)) out.push_back(r);
    return out;
  }
  bool White(ReceiverRagdoll* part) const {
    for (RendererComponent* r : OwnMeshes(part))
      if (r->sharedMaterial() == white.get()) return true;
    return false;
  }
  EffectsManager* effects = nullptr;
  std::unique_ptr<Material> white;
};

TEST_F(PartFlashTest, OnlyTheStruckPartFlashesAndATumbleOntoAFallenBodyHoldsNothing) {
  Ground();
  AlienProfile* alien = SpawnAlien();
  Step();
  ReceiverRagdoll* spine = Part(alien, "Spine");
  spine->Hit({0, 0, 1});
  EXPECT_TRUE(White(spine));
  for (const char* other : {"Head", "Hips", "UpperArm_L"}) EXPECT_FALSE(White(Part(alien, other))) << other;
  EXPECT_LT(Time::timeScale, 1.0f) << "a takedown holds the game";
  Seconds(1);
  EXPECT_FALSE(White(spine));
  EXPECT_EQ(Time::timeScale, 1.0f);

  // Another body falling onto the downed one touches it: no flash, no stop.
  AlienProfile* faller = SpawnAlien({0.3f, 0, 0});
  Step();
  Part(faller, "Head")->OnContactBegin([&] {
    Collision c;
    c.sceneObject = Part(alien, "Head")->sceneObject();
    return c;
  }());
  EXPECT_FALSE(White(Part(alien, "Head")));
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PartFlashTest, ShatteringAFrozenCharacterHoldsTheGameLikeAnyTakedown) {
  Ground();
  AlienProfile* alien = SpawnAlien();
  Step();
  ASSERT_NE(Part(alien, "Spine")->Freeze(), nullptr);
  EXPECT_EQ(Time::timeScale, 1.0f) << "freezing is no hit";
  Part(alien, "Head")->Hit({0, 0, 1});
  EXPECT_TRUE(alien->IsKilled());
  EXPECT_LT(Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace ragdoll_test
