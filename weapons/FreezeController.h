#pragma once
// The freezer hand (PunchType Freezer): its beam freezes what it meets.
//
// A freezable is frozen once when the beam comes onto it: the freezer remembers what the last
// IFreezable::Freeze() returned (_curFrozenObject) and freezes nothing while it remembers one.
// It forgets when the beam meets something that is not freezable, when the finger is lifted,
// or when the remembered object is gone; a ray that meets nothing changes nothing. So sweeping
// from one character straight onto another leaves the second unfrozen until the beam has left
// both. Props under the beam get freezingMat.
#include "weapons/BeamHandController.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class FreezeController : public BeamHandController {
  SMK_CLASS(FreezeController, BeamHandController)
 public:
  engine::Ref<engine::Material> freezingMat;
  engine::Ref<engine::SceneObject> _curFrozenObject;

 protected:
  const char* SprayingSound() const override { return "FreezeHand"; }
  engine::Material* PropMaterial() const override { return freezingMat.get(); }
  void ApplyTo(const Helpers::NodeCapabilities& caps) override;
  void OnLifted() override { _curFrozenObject = nullptr; }
  void OnReset(int which) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
