#pragma once
// The acid hand (PunchType AcidHand): its beam applies acid to every dissolvable it meets, on
// every frame it meets it; props under the beam get acidMat.
#include "weapons/BeamHandController.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class AcidHandController : public BeamHandController {
  SMK_CLASS(AcidHandController, BeamHandController)
 public:
  engine::Ref<engine::Material> acidMat;

 protected:
  const char* SprayingSound() const override { return "AcidAttack"; }
  engine::Material* PropMaterial() const override { return acidMat.get(); }
  void ApplyTo(const Helpers::NodeCapabilities& caps) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
