#pragma once
// The next weapon or skin the player's progress hands out, on a label. In the HUD:
// "NEXT: BOW AT LEVEL 6". With `countdown` (the level-complete banner and panel, shown as the
// level is completed): how far away it is, "BOW IN 2 LEVELS", "BOW NEXT LEVEL", or
// "NEW WEAPON: BOW!" when completing this level hands it out.
//
// The next unlock is the one at each unlock manager's stored sequence position, the earlier of
// the weapon and the skin (the weapon on a tie). A position whose entry can no longer unlock by
// progress (a premium weapon, or an unlock level already passed) offers nothing of its kind.
// The label is empty when nothing is left to unlock.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Torvik::Smackaroo::Scripts::Managers {
class PunchUnlockingManager;
class SkinUnlockingManager;
}  // namespace Torvik::Smackaroo::Scripts::Managers

namespace Torvik::Smackaroo::Scripts::Ui {

class NextUnlockText : public engine::Behaviour {
  SMK_CLASS(NextUnlockText, engine::Behaviour)
 public:
  engine::Ref<engine::Text> text;  // its own object's text when unset
  bool countdown = false;

  struct Unlock {
    std::string name;  // as the player reads it: "BOW", "VIKING"
    bool weapon = false;
    int level = 0;     // the level count at whose completion it unlocks
  };
  // The next unlock at level count `levelCount`; false when nothing is left.
  static bool Next(const Managers::PunchUnlockingManager* weapons, const Managers::SkinUnlockingManager* skins,
                   int levelCount, Unlock& out);
  // The label's text for `u` at level count `levelCount`.
  static std::string Describe(const Unlock& u, int levelCount, bool countdown);

  void OnFrame() override;

 private:
  engine::Ref<Managers::PunchUnlockingManager> _weapons;
  engine::Ref<Managers::SkinUnlockingManager> _skins;
  std::string _shown;
  bool _looked = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
