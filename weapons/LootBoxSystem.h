#pragma once
// The loot box in a level: shown only while the ShowLootBox tunable is on; when the level's
// wiring opens it (Recycle) it recycles its reusable pieces and wobbles. The weapon spawner
// places the pickup at GetSpawningPos().
#include <vector>

#include "damage/Capabilities.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tweens/TweenAnimation.h"

namespace Torvik::Smackaroo::Scripts::Systems {

class LootBoxSystem : public engine::Behaviour {
  SMK_CLASS(LootBoxSystem, engine::Behaviour)
 public:
  engine::Ref<engine::TweenAnimation> wobbleAnim;
  engine::Ref<engine::Transform> spawningPos;

  void OnCreated() override;
  void OnFirstFrame() override;
  void Recycle();
  engine::Transform* GetSpawningPos() const { return spawningPos.get(); }

 private:
  std::vector<engine::Ref<Interfaces::IReusable>> _reusable;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems
