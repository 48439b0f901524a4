// The 3D kill counter shows the total it read plus one and never stores.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/KillCounter3D.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"

using namespace Torvik::Smackaroo::Scripts;

// Activates a counter over a stored total of 40 and sends two kills: the label goes from 40 to 41,
// not 42, and the store still holds 40.
TEST(KillCounter3DTest, ShowsWhatItReadPlusOne) {
  engine::World::Get().Reset();
  engine::Store::SetInt("Killed", 40);
  engine::SceneObject* stage = engine::SceneObject::Create("Stage");
  // Kept inactive until the label is assigned, because the counter fills its text when the object
  // is switched on.
  stage->SetActive(false);
  auto* counter = stage->AddComponent<Components::KillCounter3D>();
  counter->text = engine::SceneObject::Create("Label3D", stage->transform())->AddComponent<engine::TextMesh>();
  stage->SetActive(true);
  EXPECT_EQ(counter->text->GetText(), "40");
  Managers::GameEvents::HitReceive.Send(nullptr);
  Managers::GameEvents::HitReceive.Send(nullptr);
  EXPECT_EQ(counter->text->GetText(), "41");
  EXPECT_EQ(engine::Store::GetInt("Killed", 0), 40);
  engine::Store::DeleteAll();
  engine::World::Get().Reset();
}
