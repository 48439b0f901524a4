#pragma once
// The balloons that carry the loot box: RecycleMe() stops their tweens and brings them back,
// active, to the local position they had when the pack was created.
#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Systems::Reusbales {

class ReusableBalloonPack : public engine::Behaviour, public Interfaces::IReusable {
  SMK_CLASS(ReusableBalloonPack, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> balloonPack;
  engine::Vec3 _localPosBalloons;

  void OnCreated() override;
  void RecycleMe() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Reusbales
