#pragma once
// SkinType: the eleven character skins.
// Member names are data: store keys and analytics names are built from them.
#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::Enums {

enum class SkinType : int {
  Simple = 0,
  Viking = 1,
  Pirate = 2,
  Doctor = 3,
  Mickey = 4,
  Speaker = 5,
  King = 6,
  Mummy = 7,
  Magician = 8,
  Alien = 9,
  Japanese = 10,
};
SMK_ENUM(SkinType, "Torvik.Smackaroo.Scripts.Enums.SkinType", Simple, Viking, Pirate, Doctor, Mickey, Speaker, King, Mummy, Magician, Alien, Japanese)

}  // namespace Torvik::Smackaroo::Scripts::Enums
