#pragma once
// RopeType: the kind of rope a seized body shows.
// Member names are data: store keys and analytics names are built from them.
#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::Enums {

enum class RopeType : int {
  SpiderWeb = 0,
  WhipRope = 1,
};
SMK_ENUM(RopeType, "Torvik.Smackaroo.Scripts.Enums.RopeType", SpiderWeb, WhipRope)

}  // namespace Torvik::Smackaroo::Scripts::Enums
