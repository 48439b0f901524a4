#pragma once
// Shared push settings of characters (one asset for many). Receivers read it at the moment of
// each hit, so the force tuning (presets, remote tunables) takes effect at once.
#include "engine/core/Asset.h"

namespace Torvik::Smackaroo::Scripts::ScriptableData {

class RagdollData : public engine::DataAsset {
  SMK_CLASS(RagdollData, engine::DataAsset)
 public:
  static constexpr float kDefaultPushForce = 100;
  static constexpr float kDefaultAfterDeathPunchForce = 100;

  // Impulse per unit of hit direction on the part that is hit.
  float pushForce = kDefaultPushForce;
  // Extra impulse per unit of direction on a part of a character that is already down.
  float afterDeathPunchForce = kDefaultAfterDeathPunchForce;
};

}  // namespace Torvik::Smackaroo::Scripts::ScriptableData
