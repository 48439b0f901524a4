#pragma once
// The skin grid: equips a tapped unlocked skin (TryingToSelectSkinEvent handshake), writes the
// choice into PlayerPrefsHandler.CurrentSkinType and announces SelectSkinEvent; refuses a
// locked one with a vibration and a shake; announces a newly unlocked skin once per install
// with the badge on the shop button and a pulse of its card. A stored index outside the array
// stands for the first (default) skin. `startSkin`, when set (the program's --skin option), is
// the skin the shop starts with instead of the stored one, not stored: its card shows
// "Selected" and CurrentSkinType is set to it, until the player equips another.
#include <optional>
#include <vector>

#include "core/SkinType.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "shop/SkinShopItem.h"

namespace Torvik::Smackaroo::Scripts::Systems {

class SkinShopSystem : public engine::Behaviour {
  SMK_CLASS(SkinShopSystem, engine::Behaviour)
 public:
  using SkinType = Enums::SkinType;

  std::vector<engine::Ref<SkinShopItem>> skinsItems;
  engine::Ref<engine::SceneObject> alertBtn;
  static inline std::optional<SkinType> startSkin;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  void EquipAt(int index);
  void TryingToSelectSkin(int index, SkinType current);
  void ForceEquipTheItem(int index);
  void EquipThisItem(SkinType type);
  void HighlightTheUnlockedItem(SkinType type);
  void PlayAlertAnimation(SkinType type);
  void HideAlert(int index, SkinType type);
  void UnloadTheFeaturePanel(bool isOpen);
  void UnloadTheFeaturePanel();

  SkinShopItem* ItemAt(int index) const;
  // The card showing "Selected": the start skin's until the player equips one, else the stored.
  int EquippedIndex() const;

 private:
  int FirstIndexOf(SkinType type) const;
  engine::WaitForSeconds _smallDelay{0.1f};
  int _startIndex = -1;  // card of startSkin while it is the equipped one
};

}  // namespace Torvik::Smackaroo::Scripts::Systems
