// The validator's callback-list check: calls without a target or to a method the target's class
// does not bind are reported with where they are; good calls are not.
#include <gtest/gtest.h>

#include "damage/CounterAction.h"
#include "damage/HitAction.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "tools/validate_templates/Checks.h"

namespace {

using namespace engine;
using Torvik::Smackaroo::Scripts::Systems::ActionProfiles::CounterAction;
using Torvik::Smackaroo::Scripts::Systems::ActionProfiles::HitAction;

std::vector<std::string> RunCheck(const SceneObject& root) {
  std::vector<std::string> problems;
  for (const auto& c : validate::TemplateChecks())
    if (c.label == "callback lists") c.check("Props/Test", root, problems);
  return problems;
}

TEST(CallbackChecksTest, ReportsCallsThatWouldBeSkippedInTheGame) {
  World::Get().Reset();
  SceneObject* root = SceneObject::Create("Gadget");
  SceneObject* ring = SceneObject::Create("Ring", root->transform());
  auto* vfx = ring->AddComponent<ParticleSystem>();
  auto* hit = root->AddComponent<HitAction>();
  hit->actionEvent.AddPersistentCall(PersistentCall::Make(vfx, "Play"));  // fine
  auto* counter = root->AddComponent<CounterAction>();
  counter->counterActions.resize(2);
  counter->counterActions[1].AddPersistentCall(PersistentCall::Make(ring, "Play"));  // the object, not its effect
  counter->counterActions[1].AddPersistentCall(PersistentCall::Make(nullptr, "DoAction"));

  std::vector<std::string> problems = RunCheck(*root);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "Gadget: CounterAction.counterActions[1]: call 0 (Play): SceneObject has no bindable method \"Play\"");
  EXPECT_EQ(problems[1], "Gadget: CounterAction.counterActions[1]: call 1 (DoAction): no target");
  World::Get().Reset();
}

}  // namespace
