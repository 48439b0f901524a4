#pragma once
// The weapon list: the same rules and stored selection as the grid (ShopSystem), without the
// ad counting and the badge. When it starts it announces the equipped weapon
// (SelectPunchEvent), which is how the game equips the stored weapon at start (or the --weapon
// start option's, which is not stored).
#include <vector>

#include "core/PunchType.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIParticles.h"
#include "shop/PunchScrollItem.h"

namespace Torvik::Smackaroo::Scripts::Systems {

class ScrollableShop : public engine::Behaviour {
  SMK_CLASS(ScrollableShop, engine::Behaviour)
 public:
  using PunchType = Enums::PunchType;

  std::vector<engine::Ref<PunchScrollItem>> punchesItems;
  engine::Ref<engine::UIParticles> highlightVfx;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  void EquipAt(int index);
  void TryingToSelectPunch(int index, PunchType current);
  void ForceEquipTheItem(int index);
  void EquipThisItem(PunchType type);
  void HighlightTheUnlockedItem(PunchType type);
  void PlayAlertAnimation(PunchType type);
  void HideAlert(int index, PunchType type);
  void AssignAdCounterValues();
  void RecursionOverRemainingItems();
  void AdjustPunchesAdCounter();

  PunchScrollItem* ItemAt(int index) const;

 private:
  int FirstIndexOf(PunchType type) const;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems
