#pragma once
// The charged cannon shot: several cannon balls made and launched together, each along its own
// forward axis. The group object itself has nothing to do once its balls fly; it removes
// itself once the last of them is gone, so no empty groups pile up shot after shot.
#include <vector>

#include "weapons/projectiles/CanonProjectile.h"

namespace Torvik::Smackaroo::Scripts::Components {

class MultiCanonProjectile : public engine::Behaviour {
  SMK_CLASS(MultiCanonProjectile, engine::Behaviour)
 public:
  std::vector<engine::Ref<CanonProjectile>> canons;

  // AddForceInTheForwardDirection on each ball, in array order.
  void ApplyForceToEachCanon();

  void OnFrame() override;

 private:
  bool _launched = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
