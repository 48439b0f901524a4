#pragma once
// What ArmChangingComponent and HandChangingComponent share: on each SelectPunchEvent whose
// weapon has an entry in spawningDatum (the first one counts), the mesh shown so far goes at
// once and a copy of the entry's template is made under the component with the entry's local
// position, angles and scale. A weapon without an entry leaves the mesh as it is; selecting the
// same weapon again makes a fresh copy.
#include <vector>

#include "weapons/SpawnData.h"

namespace Torvik::Smackaroo::Scripts::Components {

class PunchMeshChanger : public engine::Behaviour {
  SMK_CLASS(PunchMeshChanger, engine::Behaviour)
 public:
  std::vector<SpawnData> spawningDatum;
  engine::Ref<engine::SceneObject> _curSpawnedPunch;

  void OnEnabled() override;
  void OnDisabled() override;
  // `index` is not used.
  void SpawnNewPunch(int index, Enums::PunchType type);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
