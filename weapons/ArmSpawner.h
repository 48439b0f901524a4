#pragma once
// Shows the arm of the selected weapon: on each SelectPunchEvent whose weapon has an entry in
// spawningDatum (the first one counts) the arm shown so far goes at once and a new copy of the
// entry's arm is made under the spawner (local position and angles zero, scale 1); the copy's
// node then moves under nodePlacingPivot with the entry's local position, angles and scale.
// A weapon without an entry leaves the arm as it is. Selecting the same weapon again makes a
// fresh copy.
#include <vector>

#include "core/PunchType.h"
#include "weapons/ArmData.h"

namespace Torvik::Smackaroo::Scripts::Components {

class ArmSpawner : public engine::Behaviour {
  SMK_CLASS(ArmSpawner, engine::Behaviour)
 public:
  std::vector<ArmData> spawningDatum;
  engine::Ref<engine::Transform> nodePlacingPivot;
  engine::Ref<ArmProfile> _curSpawnedPunch;
  engine::Ref<engine::SceneObject> _curNode;

  void OnEnabled() override;
  void OnDisabled() override;
  // `index` is not used.
  void SpawnNewPunch(int index, Enums::PunchType type);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
