#pragma once
// Force presets bound to scene controls. When created it takes the remote-tunable forces
// (PlayerPrefsHandler PunchForceNormal and PunchForceAfterDeath) into forceData; the presets
// then set (push force, after-death force) to:
//   SetOgForce                     (25, 25)
//   SetNewForceForFirstPunchOnly   (50, 25)
//   SetNewForceForBothPunches      (50, 250)
// The force steps share the simple name ForceAdjuster (in Systems): templates name this one by
// its full name, Torvik.Smackaroo.Scripts.Components.ForceAdjuster.
#include "characters/RagdollData.h"
#include "engine/core/Component.h"

namespace Torvik::Smackaroo::Scripts::Components {

class ForceAdjuster : public engine::Behaviour {
  SMK_CLASS(ForceAdjuster, engine::Behaviour)
 public:
  engine::Ref<ScriptableData::RagdollData> forceData;

  void OnCreated() override;
  void SetOgForce();
  void SetNewForceForFirstPunchOnly();
  void SetNewForceForBothPunches();

 private:
  void Set(float push, float afterDeath);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
