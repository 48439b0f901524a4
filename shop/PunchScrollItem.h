#pragma once
// One entry of the weapon list (the lighter list form of the weapon shop): the lock state of
// a grid card, and an outline on the equipped entry. It does not count ads.
#include "core/PunchScriptable.h"
#include "core/PunchType.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine {
class RectTransform;
}

namespace Torvik::Smackaroo::Scripts::Systems {

class PunchScrollItem : public engine::Behaviour {
  SMK_CLASS(PunchScrollItem, engine::Behaviour)
 public:
  using PunchType = Enums::PunchType;

  PunchType punchType = PunchType::Simple;
  engine::Ref<ScriptableData::PunchScriptable> punchData;
  engine::Ref<engine::SceneObject> lockIcon;
  engine::Ref<engine::SceneObject> outlineObject;
  bool setAsDefault = false;
  engine::Ref<engine::Text> unlockingLvlText;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void SetActive(bool show);
  void UnlockThePunch(PunchType type);
  void UnlockThePunch();
  void PunchSelected(int index, PunchType type);

  bool IsUnlocked() const { return _isUnlocked; }
  bool IsAlreadyOpen() const { return _unlockedViaAds; }
  PunchType GetPunchType() const { return punchType; }
  ScriptableData::PunchScriptable* GetPunchData() const { return punchData.get(); }

 private:
  void ShowLocked(bool locked);
  bool _isUnlocked = false;
  bool _unlockedViaAds = false;
  engine::Ref<engine::RectTransform> _myRect;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems
