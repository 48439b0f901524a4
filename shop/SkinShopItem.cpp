/*
 * Keeps the look and the unlock state of one skin card in step with the store and the shop events.
 * OnCreated works out whether the card is open, and from then on UnlockSkinEvent opens it and
 * SelectSkinEvent ticks it, each for the card's own skin type only. Label, tick and the current
 * skin type all go through SetSelected. The pulse is a separate tween that runs until it is
 * stopped.
 */
#include "shop/SkinShopItem.h"

#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"

namespace Torvik::Smackaroo::Scripts::Systems {

using Managers::GameEvents;

// Cards without skin data all share the bare key "Shown".
std::string SkinShopItem::SeenKey() const { return (skinsData ? skinsData->uniqueId : std::string()) + "Shown"; }
bool SkinShopItem::IsAlreadyOpen() const { return engine::Store::GetInt(SeenKey(), 0) == 1; }
void SkinShopItem::SetIsAlreadyOpen(bool) { engine::Store::SetInt(SeenKey(), 1); }

void SkinShopItem::OnCreated() {
  if (skinsData) {
    _isUnlocked = engine::Store::GetInt(skinsData->uniqueId, 0) == 1;
    // The comparison is strict: with levelToUnlockAfter 5 the card stays locked at level count 5
    // and opens at 6, unless the store already holds 1 for it.
    if (Helpers::PrefsData::GetLevelCount > skinsData->levelToUnlockAfter) _isUnlocked = true;
  } else {
    engine::Log::Warning("SkinShopItem: no skin data on " + sceneObject()->name(), this);
  }
  if (tickObj) tickObj->SetActive(false);
  // Comes after the store and level checks so that a default card is open even without skin data.
  if (setAsDefault) _isUnlocked = true;
  if (unlockingLvlText) {
    if (_isUnlocked) unlockingLvlText->SetText("Select");
    else unlockingLvlText->SetText("LVL " + std::to_string(skinsData ? skinsData->levelToUnlockAfter : 0));
  }
  if (lockIcon) lockIcon->SetActive(!_isUnlocked);
  _myRect = engine::SceneObject::Cast<engine::RectTransform>(transform());
}

void SkinShopItem::OnEnabled() {
  GameEvents::UnlockSkinEvent.Listen(this, &SkinShopItem::UnlockTheSkin);
  GameEvents::SelectSkinEvent.Listen(this, &SkinShopItem::SkinSelected);
}

void SkinShopItem::OnDisabled() {
  GameEvents::UnlockSkinEvent.Remove(this, &SkinShopItem::UnlockTheSkin);
  GameEvents::SelectSkinEvent.Remove(this, &SkinShopItem::SkinSelected);
}

void SkinShopItem::SetSelected(bool selected) {
  if (unlockingLvlText) unlockingLvlText->SetText(selected ? "Selected" : "Select");
  if (tickObj) tickObj->SetActive(selected);
  // Only selecting writes the type, so clearing the old card never disturbs the stored choice.
  if (selected) Helpers::PlayerPrefsHandler::CurrentSkinType = skinType;
}

void SkinShopItem::UnlockTheSkin(SkinType type) {
  if (type != skinType) return;
  if (skinsData) skinsData->UnlockAndSave();
  _isUnlocked = true;
  if (lockIcon) lockIcon->SetActive(false);
  // Replaces the "LVL n" label with "Select"; unlocking alone does not equip the skin.
  SetSelected(false);
}

// Does not clear a tick on other cards; SkinShopSystem deselects the old card before it sends the
// event.
void SkinShopItem::SkinSelected(int, SkinType type) {
  if (type == skinType) SetSelected(true);
}

void SkinShopItem::PlayBeatAnimation() {
  // Ends a running pulse first, so two tweens never scale the picture together and the new one
  // starts from scale 1.
  StopBeatAnimation();
  if (!renderTransform) return;
  _beatTween = engine::Tweens::Scale(renderTransform.get(), beatScale, beatDuration)
                   .SetEase(engine::Ease::InOutSine)
                   .SetLoops(-1, engine::LoopType::Yoyo);
}

void SkinShopItem::StopBeatAnimation() {
  if (!_beatTween.IsActive()) return;
  _beatTween.Kill();
  // A killed tween leaves the picture at whatever size it had reached, so the scale is put back by
  // hand.
  if (renderTransform) renderTransform->SetLocalScale({1, 1, 1});
}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::SkinShopItem;
SMK_REGISTER(SkinShopItem, "Torvik.Smackaroo.Scripts.Systems.SkinShopItem") {
  SMK_FIELD(skinType);
  SMK_FIELD(skinsData);
  SMK_FIELD(lockIcon);
  SMK_FIELD(tickObj);
  SMK_FIELD(setAsDefault);
  SMK_FIELD(unlockingLvlText);
  SMK_FIELD(renderTransform);
  SMK_FIELD(beatScale);
  SMK_FIELD(beatDuration);
}
