#pragma once
// The damage dealer: a component on whatever strikes (the punching arm's collider, weapon
// parts) and the base of the projectiles. It decides nothing about what it reaches: it asks the
// reached node for its capabilities and calls each one the node has.
//
// Contact with node N: the hit direction is forceMultiplier × (directionToUse when
// forceDirection, else the dealer's forward axis).
//   1. N hittable: Hit(direction), HitPointReceive(first contact point, true), "HitPerson".
//      In single mode (checkForSingle) only the first hittable contact counts until 0.2 s after
//      it, and no sound plays.
//   2. Otherwise, N tagged "Ground": HitPointReceive(point, false); and where N is the stage
//      (the ground, or a visible node with no capability) a miss mark shows at the point.
//   3. N's action, unless N is on "AimLayer"; N as a prop is pushed along the dealer's forward
//      axis with the prop's own force (forceMultiplier does not scale it); N breaks.
// Entering a trigger of N: a HitProp there is pushed along the forward axis, and N's action
// runs unless N is on "AimLayer".
//
// Both handlers are the engine's contact and trigger callbacks, so derived dealers override
// them (and may call these first).
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class Damage : public engine::Behaviour {
  SMK_CLASS(Damage, engine::Behaviour)
 public:
  float forceMultiplier = 1;
  bool forceDirection = false;
  engine::Vec3 directionToUse;
  bool checkForSingle = false;
  bool _hasHit = false;

  void OnTriggerBegin(engine::Collider* other) override;
  void OnContactBegin(const engine::Collision& collision) override;

  // How long a single-mode hit blocks further hits.
  static constexpr float kSingleHitWindow = 0.2f;

 protected:
  engine::Vec3 HitDirection() const;
  // Clears _hasHit after the single-hit window (one delayed call per hit).
  void ClearHitLater();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
