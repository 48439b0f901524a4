#pragma once
// The weapon grid: equips a tapped unlocked card (the TryingToSelectPunchEvent handshake),
// refuses a locked one with a vibration and a shake, works out the rewarded-ad cost of every
// locked weapon (3, 6, 9 ... in shop order), equips a weapon bought with ads at once, and
// highlights a weapon unlocked by progress with the glow and the badge on the shop button.
//
// The array index is the weapon's shop index (stored as GetCurPunchIndex); index 0 is the
// starting weapon. A stored index outside the array stands for the starting weapon.
#include <vector>

#include "core/PunchType.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "engine/ui/UIParticles.h"
#include "shop/PunchShopItem.h"

namespace Torvik::Smackaroo::Scripts::Systems {

class ShopSystem : public engine::Behaviour {
  SMK_CLASS(ShopSystem, engine::Behaviour)
 public:
  using PunchType = Enums::PunchType;

  std::vector<engine::Ref<PunchShopItem>> punchesItems;
  engine::Ref<engine::UIParticles> highlightVfx;
  engine::Ref<engine::SceneObject> alertBtn;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  // Tap handler of a card (bound with the card's index).
  void EquipAt(int index);
  void TryingToSelectPunch(int index, PunchType current);
  void ForceEquipTheItem(int index);
  // Handler of RewardCompleteEvent.
  void EquipThisItem(PunchType type);
  // Handlers of UnlockPunchEvent.
  void HighlightTheUnlockedItem(PunchType type);
  void PlayAlertAnimation(PunchType type);
  // Handler of SelectPunchEvent.
  void HideAlert(int index, PunchType type);
  void UnloadTheFeaturePanel(bool isOpen);
  void UnloadTheFeaturePanel();
  void UnlockEverything();

  void AssignAdCounterValues();
  void RecursionOverRemainingItems();
  void AdjustPunchesAdCounter();

  // The shop index to show as equipped: the --weapon start option when given, else the stored
  // index; an index outside the array gives the first card.
  int EquippedIndex() const;
  PunchShopItem* ItemAt(int index) const;

 private:
  int FirstIndexOf(PunchType type) const;  // -1 when no card has it
  void Shake(PunchShopItem* card);

  engine::WaitForSeconds smallDelay{0.1f};
};

// Shakes a refused card: rotation from 0 to (0, 0, -10) degrees in 0.1 s, out and back once.
void ShakeRefusedCard(engine::Transform* card);
// A stored shop index inside [0, count), or 0 (the default card) with a warning when it is not.
int ClampShopIndex(int index, int count, const char* what, const engine::Object* context);

}  // namespace Torvik::Smackaroo::Scripts::Systems
