#pragma once
// Equips the stored weapon when the game scene starts: on its first frame it sends
// SelectPunchEvent with the stored weapon index (PrefsData GetCurPunchIndex) and its PunchType
// (weapons are numbered in shop order). It stands in for the weapon shop, which equips the
// stored weapon itself when it starts; the scene drops this component once the shop is there.
// An index outside the weapon table (core/weapons.json) equips the punching arm (index 0). `forcedIndex`, when set
// (the program's --weapon option), is equipped instead of the stored index and not stored.
#include "engine/core/Component.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

class StartingWeapon : public engine::Behaviour {
  SMK_CLASS(StartingWeapon, engine::Behaviour)
 public:
  void OnFirstFrame() override;
  static inline int forcedIndex = -1;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers
