#include "core/ControllerBase.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

void ControllerBase::CalculateRotation() {
  if (lookingPivot) PivotRotation = lookingPivot->rotation();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::ControllerBase;
SMK_REGISTER(ControllerBase, "Torvik.Smackaroo.Scripts.Systems.Controllers.ControllerBase") {
  SMK_FIELD(controllerType);
  SMK_FIELD(mainCam);
  SMK_FIELD(lookingPivot);
  SMK_FIELD(positionVector);
  SMK_FIELD(rotationVector);
}
