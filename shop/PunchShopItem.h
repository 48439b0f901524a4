#pragma once
// One card of the weapon grid. Its lock state is worked out once, when it is created (the
// weapon's rule, PunchScriptable::IsUnlocked: stored flag, or the level count past the unlock
// level for a weapon that is not premium; or the starting weapon); afterwards only the unlock
// and reward events change it. A premium weapon's label ("ADS ONLY") is the scene's.
#include "core/PunchScriptable.h"
#include "core/PunchType.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine {
class RectTransform;
}

namespace Torvik::Smackaroo::Scripts::Systems {

class PunchShopItem : public engine::Behaviour {
  SMK_CLASS(PunchShopItem, engine::Behaviour)
 public:
  using PunchType = Enums::PunchType;

  PunchType punchType = PunchType::Simple;
  engine::Ref<ScriptableData::PunchScriptable> punchData;
  engine::Ref<engine::SceneObject> lockIcon;
  engine::Ref<engine::SceneObject> levelBar;
  engine::Ref<engine::SceneObject> tickImg;
  bool setAsDefault = false;
  engine::Ref<engine::Text> unlockingLvlText;
  engine::Ref<engine::Text> nameText;  // the weapon's name on the card

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void SetActive(bool show);
  // Handler of UnlockPunchEvent.
  void UnlockThePunch(PunchType type);
  // Unlocks without checking the type (the catch-up pass of the shop).
  void UnlockThePunch();
  // Handler of RewardReceiveEvent.
  void UpdateAdsCounter(PunchType type);
  // Handler of SelectPunchEvent.
  void PunchSelected(int index, PunchType type);

  bool IsUnlocked() const { return _isUnlocked; }
  bool IsAlreadyOpen() const { return _unlockedViaAds; }
  PunchType GetPunchType() const { return punchType; }
  engine::RectTransform* MyRectTransform() const;
  ScriptableData::PunchScriptable* GetPunchData() const { return punchData.get(); }
  // The name the card shows (its type's name without a name label).
  std::string GetWeaponName() const;

 private:
  void ShowLocked(bool locked);

  bool _isUnlocked = false;
  bool _unlockedViaAds = false;
  engine::Ref<engine::RectTransform> _myRect;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems
