/*
 * This swaps the visible weapon mesh when a weapon is selected, listening only while enabled.
 * _curSpawnedPunch holds the one copy on show, so that the next selection can remove it.
 */
#include "weapons/PunchMeshChanger.h"

#include "core/GameEvents.h"
#include "engine/core/Clone.h"
#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Managers::GameEvents;

void PunchMeshChanger::OnEnabled() { GameEvents::SelectPunchEvent.Listen(this, &PunchMeshChanger::SpawnNewPunch); }

void PunchMeshChanger::OnDisabled() { GameEvents::SelectPunchEvent.Remove(this, &PunchMeshChanger::SpawnNewPunch); }

void PunchMeshChanger::SpawnNewPunch(int, Enums::PunchType type) {
  const SpawnData* entry = nullptr;
  for (const SpawnData& d : spawningDatum)
    if (d.type == type) {
      entry = &d;
      break;
    }
  // Leaving before the destroy is what keeps the old mesh for a weapon without an entry.
  if (!entry) return;
  if (engine::SceneObject* shown = _curSpawnedPunch.get()) engine::DestroyImmediate(shown);
  // Cleared here because the steps below can still return early; an entry without a template
  // therefore ends with no mesh shown.
  _curSpawnedPunch = nullptr;
  const engine::SceneObject* mesh = entry->punchMeshPrefab.get();
  if (!mesh) return;
  engine::SceneObject* copy = engine::Instantiate(mesh, transform()->position(), engine::Quat::Identity());
  if (!copy) return;
  copy->transform()->SetParent(transform(), true);
  // The local pose is set after parenting: SetParent keeps the world pose and would rewrite local
  // values given earlier.
  copy->transform()->SetLocalPosition(entry->localPos);
  copy->transform()->SetLocalEulerAngles(entry->localRot);
  copy->transform()->SetLocalScale(entry->localScale);
  _curSpawnedPunch = copy;
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using namespace Torvik::Smackaroo::Scripts::Components;
SMK_REGISTER(SpawnData, "Torvik.Smackaroo.Scripts.Components.SpawnData") {
  SMK_FIELD(type);
  SMK_FIELD(punchMeshPrefab);
  SMK_FIELD(localPos);
  SMK_FIELD(localRot);
  SMK_FIELD(localScale);
}
SMK_REGISTER(PunchMeshChanger, "Torvik.Smackaroo.Scripts.Components.PunchMeshChanger") {
  SMK_FIELD(spawningDatum);
  SMK_FIELD(_curSpawnedPunch);
}
