#pragma once
// Shows the arm mesh of the selected weapon (see PunchMeshChanger).
#include "weapons/PunchMeshChanger.h"

namespace Torvik::Smackaroo::Scripts::Components {

class ArmChangingComponent : public PunchMeshChanger {
  SMK_CLASS(ArmChangingComponent, PunchMeshChanger)
};

}  // namespace Torvik::Smackaroo::Scripts::Components
