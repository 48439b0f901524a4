#pragma once
// How the automatic player plays the bow, slingshot, throwing knives and cannon, the way a
// person would: a tap for a knife (then waiting until the hand holds the next one), a draw and
// release for the bow and slingshot (once the next arrow or marble is loaded), a short hold
// for the cannon and now and then a hold through the whole charge for the charged shot. It
// also counts the shots, and at every new level reports what is left of the projectiles:
// those stuck in the current level's characters are expected, anything else is a leak.
//
// With a weapon list (--autoplay-weapons) it equips the next weapon of the list at each new
// level, as a player choosing in the shop between levels would.
#include <string>
#include <vector>

#include "core/ControllerBase.h"
#include "core/PunchType.h"

namespace smackaroo {

class AutoPlayProjectiles {
 public:
  using ControllerBase = Torvik::Smackaroo::Scripts::Systems::Controllers::ControllerBase;

  // Whether the controller is one of the four; if so `seconds` is how long to hold this press.
  static bool HoldFor(ControllerBase* c, float& seconds);
  // Whether the controller is one of the four; if so `ready` tells whether it can shoot again
  // (`sinceRelease`: seconds since the last release).
  static bool Ready(ControllerBase* c, double sinceRelease, bool& ready);
  // A release of one of the four.
  static void Shot(ControllerBase* c);
  // A new level is shown (the old one and its level events are done).
  static void LevelShown(const std::string& levelName);
  // The run ends: the totals.
  static void Finish();

  static void SetWeapons(std::vector<Torvik::Smackaroo::Scripts::Enums::PunchType> weapons);
};

}  // namespace smackaroo
