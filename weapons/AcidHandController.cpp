/*
 * Passes the beam's hit on to ApplyAcid; a node without the dissolvable capability yields null and
 * is skipped, while BeamHandController still handles its other capabilities.
 */
#include "weapons/AcidHandController.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

void AcidHandController::ApplyTo(const Helpers::NodeCapabilities& caps) {
  if (Interfaces::IDissolvable* dissolvable = caps.dissolvable()) dissolvable->ApplyAcid();
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::AcidHandController;
SMK_REGISTER(AcidHandController, "Torvik.Smackaroo.Scripts.Systems.Controllers.AcidHandController") {
  SMK_FIELD(acidMat);
}
