#pragma once
// The automatic player's shop visits: now and then between rounds it opens the shop with the
// shop button, as a person would, equips the newest weapon and the newest skin that have
// unlocked (switching to the skins tab by its button) and otherwise closes the shop with its
// back button. It visits when something new can be equipped, and every few levels anyway.
// With --weapon it leaves the weapon alone (per-weapon automatic play keeps its weapon).
//
// Each visit is logged ("AutoPlayShop: ..."). It only taps through injected pointer events.
namespace smackaroo {

class AutoPlayShop {
 public:
  // Registers the visits in the frame loop (once).
  static void Enable();
  // Asked by the automatic player each time it is about to start a round: true while the
  // shop wants the finger (the player then waits).
  static bool WantsTheFinger();
};

}  // namespace smackaroo
