#pragma once
// Force tuning bound to scene controls: each step changes the shared push force of the
// characters by 10, never below 0. Every character reading the same RagdollData feels it on
// its next hit. Another class shares the simple name ForceAdjuster (the presets in Components):
// templates name this one by its full name, Torvik.Smackaroo.Scripts.Systems.ForceAdjuster.
#include "characters/RagdollData.h"
#include "engine/core/Component.h"

namespace Torvik::Smackaroo::Scripts::Systems {

class ForceAdjuster : public engine::Behaviour {
  SMK_CLASS(ForceAdjuster, engine::Behaviour)
 public:
  static constexpr float kStep = 10;

  engine::Ref<ScriptableData::RagdollData> data;

  void IncreaseForce();
  void DecreaseForce();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems
