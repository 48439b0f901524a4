/*
 * Swaps the arm model whenever a weapon is selected while the component is enabled.
 * _curSpawnedPunch and _curNode carry the result of one swap to the next, which destroys both
 * before it builds anything new.
 */
#include "weapons/ArmSpawner.h"

#include "core/ExtensionMethods.h"
#include "core/GameEvents.h"
#include "engine/core/Clone.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Managers::GameEvents;

void ArmSpawner::OnEnabled() { GameEvents::SelectPunchEvent.Listen(this, &ArmSpawner::SpawnNewPunch); }

void ArmSpawner::OnDisabled() { GameEvents::SelectPunchEvent.Remove(this, &ArmSpawner::SpawnNewPunch); }

void ArmSpawner::SpawnNewPunch(int, Enums::PunchType type) {
  const ArmData* entry = nullptr;
  for (const ArmData& d : spawningDatum)
    if (d.armType == type) {
      entry = &d;
      break;
    }
  // Leaves before anything is destroyed, so an unlisted weapon keeps the current arm.
  if (!entry) return;
  // The node was moved out of the arm, so it goes on its own.
  if (engine::SceneObject* node = _curNode.get()) engine::DestroyImmediate(node);
  if (ArmProfile* shown = _curSpawnedPunch.get()) engine::DestroyImmediate(shown->sceneObject());
  // Cleared before the early returns below: an entry without a template removes the old arm and
  // shows none, and the references must not keep pointing at destroyed objects.
  _curSpawnedPunch = nullptr;
  _curNode = nullptr;
  const ArmProfile* arm = entry->armProfile.get();
  if (!arm) return;
  ArmProfile* copy = engine::Instantiate(arm, transform(), false);
  if (!copy) return;
  Helpers::ExtensionMethods::ZeroOutThePosAndRot(copy->transform(), transform());
  copy->transform()->SetLocalScale({1, 1, 1});
  _curSpawnedPunch = copy;
  engine::Transform* node = copy->GetNode();
  if (!node) return;
  _curNode = node->sceneObject();
  // The parent is set first because the entry's position, angles and scale are local to the pivot.
  // A copy without a node returned above and stays whole under the spawner.
  node->SetParent(nodePlacingPivot.get(), false);
  node->SetLocalPosition(entry->nodePos);
  node->SetLocalEulerAngles(entry->nodeRot);
  node->SetLocalScale(entry->nodeScale);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using namespace Torvik::Smackaroo::Scripts::Components;
SMK_REGISTER(ArmProfile, "Torvik.Smackaroo.Scripts.Components.ArmProfile") { SMK_FIELD(nodePivot); }
SMK_REGISTER(ArmData, "Torvik.Smackaroo.Scripts.Components.ArmData") {
  SMK_FIELD(armType);
  SMK_FIELD(armProfile);
  SMK_FIELD(nodePos);
  SMK_FIELD(nodeRot);
  SMK_FIELD(nodeScale);
}
SMK_REGISTER(ArmSpawner, "Torvik.Smackaroo.Scripts.Components.ArmSpawner") {
  SMK_FIELD(spawningDatum);
  SMK_FIELD(nodePlacingPivot);
  SMK_FIELD(_curSpawnedPunch);
  SMK_FIELD(_curNode);
}
