#pragma once
// PunchType: the weapons; the number is the shop and data order.
// Member names are data: store keys and analytics names are built from them.
// The members come from the weapon table, core/weapons.json (docs/adding-a-weapon.md).
#include "core/WeaponTable.h"  // written into the build folder from core/weapons.json
#include "engine/core/Reflection.h"

namespace Torvik::Smackaroo::Scripts::Enums {

enum class PunchType : int {
#define SMK_PUNCH_TYPE_MEMBER_(name, value) name = value,
  SMK_WEAPON_LIST(SMK_PUNCH_TYPE_MEMBER_)
#undef SMK_PUNCH_TYPE_MEMBER_
};
SMK_ENUM(PunchType, "Torvik.Smackaroo.Scripts.Enums.PunchType", SMK_WEAPON_NAMES)

// Saved data and analytics hold these numbers: the table only ever grows at its end.
static_assert(static_cast<int>(PunchType::Simple) == 0 && static_cast<int>(PunchType::SpiderMan) == 1 &&
                  static_cast<int>(PunchType::Arrow) == 2 && static_cast<int>(PunchType::Canon) == 3 &&
                  static_cast<int>(PunchType::Knife) == 4 && static_cast<int>(PunchType::WhipLash) == 5 &&
                  static_cast<int>(PunchType::MagicWand) == 6 && static_cast<int>(PunchType::Slingshot) == 7 &&
                  static_cast<int>(PunchType::Freezer) == 8 && static_cast<int>(PunchType::AcidHand) == 9,
              "a stored PunchType number changed: add new weapons at the end of core/weapons.json");

// The weapon's row of the table; null for a number that names no weapon.
inline const smk::weapon_table::WeaponRow* FindWeaponRow(PunchType t) {
  const int i = static_cast<int>(t);
  return i >= 0 && i < smk::weapon_table::kWeaponCount ? &smk::weapon_table::kWeapons[i] : nullptr;
}

}  // namespace Torvik::Smackaroo::Scripts::Enums
