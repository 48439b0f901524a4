#pragma once
// The automatic player's shop visits: in the pause after a level is won it now and then opens
// the shop with the shop button, as a person would, equips the newest weapon and the newest
// skin that have unlocked (switching to the skins tab by its button) and otherwise closes the
// shop with its back button. It visits when something new can be equipped, and every few
// levels anyway. A weapon that cannot finish a level in a few seconds is given up for the run
// and the punch equipped again, mid-level. With --weapon it leaves the weapon alone
// (per-weapon automatic play keeps its weapon).
//
// Each visit is logged ("AutoPlayShop: ..."). It only taps through injected pointer events.
namespace smackaroo {

class AutoPlayShop {
 public:
  // Registers the visits in the frame loop (once).
  static void Enable();
  // Asked by the automatic player whenever it is free to start a round (levelOver: the level is
  // won and the next one not shown yet): true while the shop wants the finger (the player
  // then waits).
  static bool WantsTheFinger(bool levelOver);
  // Whether a visit is under way (the shop has the screen until it is closed again).
  static bool Visiting();
  // Whether visits may start (yes by default). A run that takes the picture of the win
  // (--screenshot-after-win) turns them off, so the picture shows the stage and not the shop.
  static void SetAllowed(bool allowed);
};

}  // namespace smackaroo
