#pragma once
// Shows the hand mesh of the selected weapon (see PunchMeshChanger).
#include "weapons/PunchMeshChanger.h"

namespace Torvik::Smackaroo::Scripts::Components {

class HandChangingComponent : public PunchMeshChanger {
  SMK_CLASS(HandChangingComponent, PunchMeshChanger)
};

}  // namespace Torvik::Smackaroo::Scripts::Components
