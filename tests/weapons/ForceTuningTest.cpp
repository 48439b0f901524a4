// The two force adjusters: steps of 10 that never go below 0, and the presets over the
// tunables taken at creation.
#include <gtest/gtest.h>

#include "core/PlayerPrefsHandler.h"
#include "engine/core/World.h"
#include "weapons/components/ForceAdjuster.h"
#include "weapons/systems/ForceAdjuster.h"

using namespace engine;
using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;
using Torvik::Smackaroo::Scripts::ScriptableData::RagdollData;
namespace Systems = Torvik::Smackaroo::Scripts::Systems;
namespace Components = Torvik::Smackaroo::Scripts::Components;

namespace {

// Runs both adjusters on one RagdollData owned by the fixture, so each test starts with fresh
// data.
class ForceTuningTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override {
    // The tunables are static and shared by the whole program, and the preset test overwrites
    // them. Without this, later tests would see 60 and 180.
    PlayerPrefsHandler::PunchForceNormal = kNormal;
    PlayerPrefsHandler::PunchForceAfterDeath = kAfterDeath;
    World::Get().Reset();
  }
  // Read during static initialisation, before a test body can change them.
  static inline const double kNormal = PlayerPrefsHandler::PunchForceNormal;
  static inline const double kAfterDeath = PlayerPrefsHandler::PunchForceAfterDeath;
  RagdollData data;
};

TEST_F(ForceTuningTest, StepsChangeThePushForceByTenAndDecreaseFloorsAtZero) {
  auto* adjuster = SceneObject::Create("Adjuster")->AddComponent<Systems::ForceAdjuster>();
  adjuster->data = &data;
  struct Case {
    float from;
    bool increase;
    float to;
  };
  // A step that would pass zero stops there: 5 - 10 gives 0, not -5, while 25 goes down to 15 and
  // 5 goes up to 15.
  for (Case c : {Case{5, false, 0}, Case{0, false, 0}, Case{10, false, 0}, Case{25, false, 15}, Case{5, true, 15},
                 Case{0, true, 10}}) {
    SCOPED_TRACE(std::to_string(c.from) + (c.increase ? " up" : " down"));
    data.pushForce = c.from;
    data.afterDeathPunchForce = 77;
    c.increase ? adjuster->IncreaseForce() : adjuster->DecreaseForce();
    EXPECT_EQ(data.pushForce, c.to);
    EXPECT_EQ(data.afterDeathPunchForce, 77) << "only the push force is stepped";
  }
}

TEST_F(ForceTuningTest, PresetsSetBothForcesOverTheTunablesTakenAtCreation) {
  PlayerPrefsHandler::PunchForceNormal = 60;
  PlayerPrefsHandler::PunchForceAfterDeath = 180;
  SceneObject* o = SceneObject::Create("Presets");
  // Kept inactive until forceData is set, because the tunables are copied into it at activation:
  // 60 and 180 arrive without a preset being called.
  o->SetActive(false);
  auto* presets = o->AddComponent<Components::ForceAdjuster>();
  presets->forceData = &data;
  o->SetActive(true);
  EXPECT_EQ(data.pushForce, 60);
  EXPECT_EQ(data.afterDeathPunchForce, 180);

  struct Case {
    const char* name;
    void (Components::ForceAdjuster::*preset)();
    float push, afterDeath;
  };
  // Presets write fixed values and do not add to the old ones. In this order the forces go from 60
  // and 180 to 50 and 250, then the second drops to 25, then the first does. SetOgForce gives 25
  // and 25, not the tunables.
  for (Case c : {Case{"SetNewForceForBothPunches", &Components::ForceAdjuster::SetNewForceForBothPunches, 50, 250},
                 Case{"SetNewForceForFirstPunchOnly", &Components::ForceAdjuster::SetNewForceForFirstPunchOnly, 50, 25},
                 Case{"SetOgForce", &Components::ForceAdjuster::SetOgForce, 25, 25}}) {
    SCOPED_TRACE(c.name);
    (presets->*c.preset)();
    EXPECT_EQ(data.pushForce, c.push);
    EXPECT_EQ(data.afterDeathPunchForce, c.afterDeath);
    // bound by name in scene controls
    ASSERT_NE(presets->GetClass().FindMethod(c.name), nullptr);
  }
}

}  // namespace
