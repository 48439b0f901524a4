#pragma once
// One card of the skin grid: padlock and "LVL n" while locked, "Select" / "Selected" with the
// tick once unlocked, and a pulse of the picture that announces a newly unlocked skin until
// the player has seen it (the seen flag, key uniqueId + "Shown", is set once for good).
#include "characters/SkinsData.h"
#include "core/SkinType.h"
#include "engine/core/SceneObject.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Text.h"

namespace engine {
class RectTransform;
}

namespace Torvik::Smackaroo::Scripts::Systems {

class SkinShopItem : public engine::Behaviour {
  SMK_CLASS(SkinShopItem, engine::Behaviour)
 public:
  using SkinType = Enums::SkinType;

  SkinType skinType = SkinType::Simple;
  engine::Ref<ScriptableData::SkinsData> skinsData;
  engine::Ref<engine::SceneObject> lockIcon;
  engine::Ref<engine::SceneObject> tickObj;
  bool setAsDefault = false;
  engine::Ref<engine::Text> unlockingLvlText;
  engine::Ref<engine::Transform> renderTransform;
  float beatScale = 1.1f;
  float beatDuration = 0.3f;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void SetSelected(bool selected);
  // Handler of UnlockSkinEvent.
  void UnlockTheSkin(SkinType type);
  // Handler of SelectSkinEvent.
  void SkinSelected(int index, SkinType type);
  void PlayBeatAnimation();
  void StopBeatAnimation();
  bool IsBeating() const { return _beatTween.IsActive(); }

  bool IsUnlocked() const { return _isUnlocked; }
  bool IsAlreadyOpen() const;
  void SetIsAlreadyOpen(bool);  // stores 1 whatever is given
  SkinType GetSkinType() const { return skinType; }
  std::string SeenKey() const;

 private:
  engine::TweenHandle _beatTween;
  bool _isUnlocked = false;
  engine::Ref<engine::RectTransform> _myRect;
};

}  // namespace Torvik::Smackaroo::Scripts::Systems
