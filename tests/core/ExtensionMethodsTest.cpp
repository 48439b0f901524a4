// Shared helpers: world scale, zeroed parenting and canvas-group fades.
#include <gtest/gtest.h>

#include "core/ExtensionMethods.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

using Torvik::Smackaroo::Scripts::Helpers::ExtensionMethods;

// Runs the helpers on real transforms and canvas groups in an otherwise empty world. The fades
// advance with the world's frames, so their progress is checked by stepping 1/60 s at a time.
class ExtensionMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::World::Get().Reset(); }
  void TearDown() override { engine::World::Get().Reset(); }
};

TEST_F(ExtensionMethodsTest, GlobalScaleAndZeroedParenting) {
  auto* parent = engine::SceneObject::Create("Parent")->transform();
  parent->SetLocalScale({2, 4, 0.5f});
  parent->SetPosition({3, 1, 2});
  parent->SetEulerAngles({0, 90, 0});
  auto* child = engine::SceneObject::Create("Child", parent)->transform();
  // The child's local scale has to undo the parent's: 1/2, 1/4 and 1/0.5, which is (0.5, 0.25, 2),
  // for a world scale of 1 on each axis.
  ExtensionMethods::SetGlobalScale(child, {1, 1, 1});
  EXPECT_NEAR((child->lossyScale() - engine::Vec3{1, 1, 1}).Length(), 0, 1e-5f);

  auto* other = engine::SceneObject::Create("Other")->transform();
  // Starts away from the parent in both place and turn, so a helper that only changed the parent
  // would fail.
  other->SetPosition({9, 9, 9});
  other->SetEulerAngles({10, 20, 30});
  ExtensionMethods::ZeroOutThePosAndRot(other, parent);
  EXPECT_EQ(other->parent(), parent);
  EXPECT_NEAR((other->position() - parent->position()).Length(), 0, 1e-5f);
  EXPECT_NEAR(engine::Quat::Angle(other->rotation(), parent->rotation()), 0, 1e-3f);
}

TEST_F(ExtensionMethodsTest, CanvasGroupsSwitchAtOnceAndFadeOverAQuarterSecond) {
  auto* group = engine::SceneObject::Create("Panel")->AddComponent<engine::CanvasGroup>();
  ExtensionMethods::HideCanvas(group);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  ExtensionMethods::ShowCanvas(group);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts);

  ExtensionMethods::SmoothHideCanvas(group);
  EXPECT_FALSE(group->interactable) << "touches stop at once";
  EXPECT_EQ(group->alpha, 1) << "the fade has not started";
  // Eight frames are about 0.13 s, roughly halfway through the fade.
  for (int i = 0; i < 8; ++i) engine::World::Get().Frame(1.0f / 60);
  EXPECT_GT(group->alpha, 0);
  EXPECT_LT(group->alpha, 1);
  // Brings the total to 18 frames, or 0.3 s, just past the quarter second.
  for (int i = 0; i < 10; ++i) engine::World::Get().Frame(1.0f / 60);
  EXPECT_EQ(group->alpha, 0);
  ExtensionMethods::SmoothShowCanvas(group);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts);
  // Unlike the hide, input is back before the fade has run. These 0.3 s again outlast it.
  for (int i = 0; i < 18; ++i) engine::World::Get().Frame(1.0f / 60);
  EXPECT_EQ(group->alpha, 1);
}
