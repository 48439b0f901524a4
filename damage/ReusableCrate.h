#pragma once
// The loot box's crate, pre-cut into planks. Break() frees the planks (and does the node's
// action); RecycleMe() puts the crate and every plank back at the rest poses taken when the
// crate was created, kinematic, with the crate's collider on, ready to break again.
#include <vector>

#include "damage/Capabilities.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Systems::Reusbales {

class ReusableCrate : public engine::Behaviour, public Interfaces::IReusable, public Interfaces::IBreakable {
  SMK_CLASS(ReusableCrate, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::RigidBody>> rb;
  engine::Ref<engine::AudioClip> clipToPlay;
  std::vector<engine::Vec3> _localPositions;
  std::vector<engine::Quat> _localRotations;
  engine::Vec3 _localPos;
  engine::Ref<engine::RigidBody> _rb;
  engine::Ref<engine::Collider> _col;

  void OnCreated() override { SetData(); }
  void SetData();
  void RecycleMe() override;
  void Break() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Reusbales
