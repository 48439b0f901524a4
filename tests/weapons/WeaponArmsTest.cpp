// The weapon arm components: one model per weapon, made again on every selection that has an
// entry, left alone by one that has none.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "engine/core/World.h"
#include "weapons/ArmChangingComponent.h"
#include "weapons/ArmSpawner.h"
#include "weapons/HandChangingComponent.h"

using namespace engine;
using namespace Torvik::Smackaroo::Scripts::Components;
using Torvik::Smackaroo::Scripts::Enums::PunchType;
using Torvik::Smackaroo::Scripts::Managers::GameEvents;

namespace {

// Fixture for both tests. Selections travel through the static GameEvents::SelectPunchEvent, so a
// test never calls a component directly: it fills `spawningDatum`, activates the object, sends a
// selection and inspects the children.
class WeaponArmsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }

  // A template: active itself, kept under an inactive holder so that it never runs.
  static SceneObject* Template(const std::string& name) {
    // Static, so it outlives a single test, while the world reset between tests takes the object
    // away. A Ref tests false once its object is destroyed, so the next test makes a new holder
    // instead of using a dead one.
    static Ref<SceneObject> holder;
    if (!holder) {
      holder = SceneObject::Create("Templates");
      holder->SetActive(false);
    }
    return SceneObject::Create(name, holder->transform());
  }
  static void Select(PunchType type) { GameEvents::SelectPunchEvent.Send(static_cast<int>(type), type); }
  // Counts direct children only, and accepts the name with or without "(Clone)", so the result
  // does not depend on how a copy is named.
  static int LiveCopies(const Transform* under, const std::string& name) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(under->childCount()); ++i)
      if (under->GetChild(i)->sceneObject()->name() == name + "(Clone)" ||
          under->GetChild(i)->sceneObject()->name() == name)
        ++n;
    return n;
  }
};

TEST_F(WeaponArmsTest, EachMeshChangerRebuildsItsModelOnEverySelectionWithAnEntry) {
  for (bool hand : {false, true}) {
    SCOPED_TRACE(hand ? "hand" : "arm");
    SceneObject* freezerMesh = Template("FreezerMesh");
    SceneObject* acidMesh = Template("AcidMesh");
    SceneObject* holder = SceneObject::Create("Arm");
    // A holder away from the origin and turned by 90 degrees makes local and world poses differ,
    // so a copy placed in world space would fail the local checks below.
    holder->transform()->SetPosition({1, 2, 3});
    holder->transform()->SetEulerAngles({0, 90, 0});
    // Kept inactive while the component is added and filled, so that it is first enabled with its
    // entries already in place.
    holder->SetActive(false);
    PunchMeshChanger* changer = hand ? static_cast<PunchMeshChanger*>(holder->AddComponent<HandChangingComponent>())
                                     : holder->AddComponent<ArmChangingComponent>();
    // Each entry holds the type, the template, then local position, Euler angles and scale. If the
    // second Freezer entry won, the scale would be 1 instead of 2 and the check below would fail.
    changer->spawningDatum = {{PunchType::Freezer, freezerMesh, {0, 0.1f, 0.2f}, {10, 0, 0}, {2, 2, 2}},
                              {PunchType::AcidHand, acidMesh, {}, {}, {1, 1, 1}},
                              {PunchType::Freezer, acidMesh, {}, {}, {1, 1, 1}}};  // the first entry counts
    holder->SetActive(true);

    Select(PunchType::Freezer);
    Ref<SceneObject> first = changer->_curSpawnedPunch;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->parent(), holder->transform());
    EXPECT_TRUE(first->activeSelf());
    EXPECT_NEAR((first->transform()->localPosition() - Vec3{0, 0.1f, 0.2f}).Length(), 0, 1e-5f);
    EXPECT_NEAR((first->transform()->localEulerAngles() - Vec3{10, 0, 0}).Length(), 0, 1e-3f);
    EXPECT_NEAR((first->transform()->localScale() - Vec3{2, 2, 2}).Length(), 0, 1e-5f);

    Select(PunchType::Freezer);
    EXPECT_FALSE(first) << "the old copy is gone at once";
    ASSERT_TRUE(changer->_curSpawnedPunch);
    // No frame runs between the selection and this count, so the old copy must have left the
    // hierarchy before Send returned.
    EXPECT_EQ(holder->transform()->childCount(), 1u) << "one model, made again";

    Select(PunchType::Knife);  // no entry: the freezer's mesh stays
    EXPECT_EQ(holder->transform()->childCount(), 1u);
    EXPECT_TRUE(changer->_curSpawnedPunch);

    Select(PunchType::AcidHand);
    EXPECT_EQ(holder->transform()->childCount(), 1u);
    // Together with the count of one child, this shows that the freezer model was replaced, not
    // joined by a second one.
    EXPECT_EQ(LiveCopies(holder->transform(), "AcidMesh"), 1);

    holder->SetActive(false);  // listens only while enabled
    // Freezer does have an entry, so an acid model that survives this can only mean the selection
    // was not acted on.
    Select(PunchType::Freezer);
    EXPECT_EQ(LiveCopies(holder->transform(), "AcidMesh"), 1);
    DestroyImmediate(holder);
  }
}

TEST_F(WeaponArmsTest, TheArmSpawnerPutsTheArmUnderItselfAndItsNodeUnderThePlacingPivot) {
  SceneObject* armTemplate = Template("FreezerArm");
  // The template's own offset and scale must not reach the spawned arm, which is expected at local
  // position 0 with scale 1.
  armTemplate->transform()->SetLocalPosition({5, 5, 5});
  armTemplate->transform()->SetLocalScale({3, 3, 3});
  // The node is a child of the template, so each copy of the arm brings its own, and the copy's
  // `nodePivot` must point to that one and not to the template's.
  SceneObject* nodeTemplate = SceneObject::Create("HandNode", armTemplate->transform());
  auto* profile = armTemplate->AddComponent<ArmProfile>();
  profile->nodePivot = nodeTemplate->transform();

  SceneObject* spawnerObject = SceneObject::Create("ArmSpawner");
  spawnerObject->SetActive(false);
  SceneObject* pivot = SceneObject::Create("NodePlacingPivot");
  auto* spawner = spawnerObject->AddComponent<ArmSpawner>();
  spawner->nodePlacingPivot = pivot->transform();
  // Here the entry's pose goes to the node under the pivot, not to the arm: the node ends at
  // height 0.3 with scale 0.5.
  spawner->spawningDatum = {{PunchType::Freezer, profile, {0, 0.3f, 0}, {0, 0, 45}, {0.5f, 0.5f, 0.5f}}};
  spawnerObject->SetActive(true);

  Select(PunchType::Freezer);
  Ref<ArmProfile> arm = spawner->_curSpawnedPunch;
  Ref<SceneObject> node = spawner->_curNode;
  ASSERT_TRUE(arm);
  ASSERT_TRUE(node);
  EXPECT_EQ(arm->transform()->parent(), spawnerObject->transform());
  EXPECT_NEAR(arm->transform()->localPosition().Length(), 0, 1e-5f);
  EXPECT_NEAR((arm->transform()->localScale() - Vec3{1, 1, 1}).Length(), 0, 1e-5f);
  EXPECT_EQ(node->transform()->parent(), pivot->transform());
  EXPECT_EQ(arm->GetNode(), node->transform());
  EXPECT_NEAR((node->transform()->localPosition() - Vec3{0, 0.3f, 0}).Length(), 0, 1e-5f);
  EXPECT_NEAR((node->transform()->localScale() - Vec3{0.5f, 0.5f, 0.5f}).Length(), 0, 1e-5f);

  // The node now hangs under the pivot, outside the arm's hierarchy, so destroying the arm alone
  // would leave it behind and the pivot would hold two.
  Select(PunchType::Freezer);
  EXPECT_FALSE(arm) << "the old arm is removed";
  EXPECT_FALSE(node) << "and its node with it";
  EXPECT_TRUE(spawner->_curSpawnedPunch);
  EXPECT_EQ(spawnerObject->transform()->childCount(), 1u);
  EXPECT_EQ(pivot->transform()->childCount(), 1u);

  Select(PunchType::Simple);  // no entry
  EXPECT_TRUE(spawner->_curSpawnedPunch);
}

}  // namespace
