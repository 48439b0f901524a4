/*
 * Both ways into a dressing, ActivateSkin and SkinSelected, first empty `spawnedSkin` through
 * DisablePreviousSkin and then start SpawnSkin, which fills it again. SpawnSkin pairs the props
 * from PropsForSkin with the bones of the entry GetSkinToSpawnIndex finds. DissolveExtraPart walks
 * the same list, so it reaches the props worn at that moment and not those taken off earlier.
 */
#include "characters/CharacterSkinHandler.h"

#include "characters/AlienProfile.h"
#include "characters/Skin.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "engine/core/Clone.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::PlayerPrefsHandler;
using Managers::GameEvents;

void CharacterSkinHandler::OnEnabled() { GameEvents::SelectSkinEvent.Listen(this, &CharacterSkinHandler::SkinSelected); }

void CharacterSkinHandler::OnDisabled() { GameEvents::SelectSkinEvent.Remove(this, &CharacterSkinHandler::SkinSelected); }

void CharacterSkinHandler::ActivateSkin(engine::Component* runner) {
  _isPlayerWithSkin = true;
  // a character of a level may already wear props of its own (a hat): the player's skin replaces them
  DisablePreviousSkin();
  engine::StartRoutine(runner ? runner : this, SpawnSkin(PlayerPrefsHandler::CurrentSkinType));
}

void CharacterSkinHandler::SkinSelected(int, SkinType type) {
  // The second test matters after DissolveExtraPart: without it the next skin choice would switch
  // off the props that have just come loose.
  if (!_isPlayerWithSkin || _isPlayerDead) return;
  DisablePreviousSkin();
  engine::StartRoutine(this, SpawnSkin(type));
}

void CharacterSkinHandler::DisablePreviousSkin() {
  for (const auto& ref : spawnedSkin)
    if (Skin* skin = ref.get()) {
      skin->UnRegister();
      skin->sceneObject()->SetActive(false);
    }
  spawnedSkin.clear();
}

engine::Routine CharacterSkinHandler::SpawnSkin(SkinType type) {
  std::vector<Skin*> props;
  if (PropsForSkin) props = PropsForSkin(type);
  // The callers have already taken the old props off, so a skin without props leaves the character
  // bare.
  if (props.empty()) co_return;
  int i = GetSkinToSpawnIndex(type);
  if (i < 0) co_return;
  const std::vector<SkinAttachmentPoint>& points = skinData[static_cast<size_t>(i)].attachmentPoints;
  // The shorter list sets the end: 3 props and 2 points give copies for k = 0 and 1. A pair with a
  // null prop or a lost bone is skipped without shifting the later ones.
  for (size_t k = 0; k < props.size() && k < points.size(); ++k) {
    engine::Transform* bone = points[k].parent.get();
    if (!props[k] || !bone) continue;
    Skin* copy = engine::Instantiate(props[k], bone, false);
    if (!copy) continue;
    copy->transform()->SetLocalPosition(points[k].localPosition);
    copy->Initialize(alienProfile.get(), transform());
    spawnedSkin.emplace_back(copy);
  }
}

int CharacterSkinHandler::GetSkinToSpawnIndex(SkinType type) const {
  for (size_t i = 0; i < skinData.size(); ++i)
    if (skinData[i].skinType == type) return static_cast<int>(i);
  // No entry for this type; SpawnSkin tests for the negative value before it uses the index.
  return -1;
}

void CharacterSkinHandler::DissolveExtraPart() {
  _isPlayerDead = true;
  for (const auto& ref : spawnedSkin)
    if (Skin* skin = ref.get()) skin->EnableRigidbody();
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::CharacterSkinHandler;

SMK_REGISTER(CharacterSkinHandler, "Torvik.Smackaroo.Scripts.Components.CharacterSkinHandler") {
  SMK_ARRAY(skinData);
  SMK_FIELD(alienProfile);
  SMK_FIELD(spawnedSkin);
  SMK_METHOD(DisablePreviousSkin);
  SMK_METHOD(DissolveExtraPart);
}
