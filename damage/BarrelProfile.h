#pragma once
// An exploding barrel. Break() drops its pre-cut pieces, hides the whole drum and blasts every
// enabled collider within explosionRadius: each reached node is hit along the unit direction
// from the barrel (so a receiver pushes with its own push force) and broken. Parts joined into
// one body (a character's) share one push: each of the k parts reached is hit along its
// direction over k. A direction's share towards the player (-z) is dropped: nothing is blasted
// out over the camera. The barrel's own collider goes off first, so barrels in range explode in
// turn without reaching it again.
#include <vector>

#include "damage/Capabilities.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Systems::Breakables {

class BarrelProfile : public engine::Behaviour, public Interfaces::IBreakable {
  SMK_CLASS(BarrelProfile, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::RigidBody>> rb;
  engine::Ref<engine::AudioClip> clipToPlayOnBreak;
  engine::Ref<engine::SceneObject> visualDrum;
  float explosionRadius = 3;
  engine::Ref<engine::SceneObject> explosionParticle;
  bool isToInvokeEventOnExplosion = false;
  engine::CallbackList onExplosion;
  engine::Ref<engine::Collider> _myCol;

  void OnFirstFrame() override;
  void Break() override;
  void Explode();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Breakables
