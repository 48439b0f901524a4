/*
 * Turns a stored or forced number into one weapon selection on the first frame, falling back to
 * index 0.
 */
#include "weapons/StartingWeapon.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "core/PunchType.h"
#include "engine/core/Log.h"

namespace Torvik::Smackaroo::Scripts::Systems::Controllers {

void StartingWeapon::OnFirstFrame() {
  // Zero counts as forced: 0 equips the punching arm whatever is stored, while the default -1
  // leaves the choice to the stored index.
  int index = forcedIndex >= 0 ? forcedIndex : static_cast<int>(Helpers::PrefsData::GetCurPunchIndex);
  // A forced index goes through this check too.
  if (index < 0 || index >= smk::weapon_table::kWeaponCount) {
    engine::Log::Warning("StartingWeapon: stored weapon index " + std::to_string(index) +
                             " is no weapon; equipping the punching arm",
                         this);
    index = 0;
  }
  Managers::GameEvents::SelectPunchEvent.Send(index, static_cast<Enums::PunchType>(index));
}

}  // namespace Torvik::Smackaroo::Scripts::Systems::Controllers

using Torvik::Smackaroo::Scripts::Systems::Controllers::StartingWeapon;
SMK_REGISTER(StartingWeapon, "Torvik.Smackaroo.Scripts.Systems.Controllers.StartingWeapon") {}
