#pragma once
// PunchType: the ten weapons; the number is the shop and data order.
// Member names are data: store keys and analytics names are built from them.
#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::Enums {

enum class PunchType : int {
  Simple = 0,
  SpiderMan = 1,
  Arrow = 2,
  Canon = 3,
  Knife = 4,
  WhipLash = 5,
  MagicWand = 6,
  Slingshot = 7,
  Freezer = 8,
  AcidHand = 9,
};
SMK_ENUM(PunchType, "Torvik.Smackaroo.Scripts.Enums.PunchType", Simple, SpiderMan, Arrow, Canon, Knife, WhipLash, MagicWand, Slingshot, Freezer, AcidHand)

}  // namespace Torvik::Smackaroo::Scripts::Enums
