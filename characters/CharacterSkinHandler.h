#pragma once
// Dresses one character in the player's equipped skin. The name-label manager picks the wearer
// of each level and calls ActivateSkin; from then on the wearer follows every skin the player
// equips (SelectSkinEvent), until DissolveExtraPart lets its props loose:
//
//   not a wearer --ActivateSkin--> wearer --DissolveExtraPart--> wearer with loose props
//   (ignores skin events)          (follows them)                (ignores them again)
//
// Prop k of a skin is copied under the bone of attachment point k of this character's entry
// for that skin type; extra props or extra points are ignored. Old props stay in the scene,
// unregistered from the character and deactivated; so do props a level put on the character
// itself (worn copies in `spawnedSkin`) when it becomes the wearer.
#include <vector>

#include "characters/CharacterSkinData.h"
#include "core/SkinType.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Components {

class AlienProfile;
class Skin;

class CharacterSkinHandler : public engine::Behaviour {
  SMK_CLASS(CharacterSkinHandler, engine::Behaviour)
 public:
  using SkinType = Enums::SkinType;

  // The props of a skin, in attachment-point order: the shop's skin unlocking manager answers
  // (set by the shop folder's register function); unset, a skin has no props.
  static inline std::vector<Skin*> (*PropsForSkin)(SkinType) = nullptr;

  std::vector<CharacterSkinData> skinData;
  engine::Ref<AlienProfile> alienProfile;
  std::vector<engine::Ref<Skin>> spawnedSkin;
  bool _isPlayerWithSkin = false;
  bool _isPlayerDead = false;

  void OnEnabled() override;
  void OnDisabled() override;

  // `runner` carries the dressing routine (the caller's component).
  void ActivateSkin(engine::Component* runner);
  void SkinSelected(int index, SkinType type);
  void DisablePreviousSkin();
  engine::Routine SpawnSkin(SkinType type);
  int GetSkinToSpawnIndex(SkinType type) const;
  void DissolveExtraPart();

  bool isWearer() const { return _isPlayerWithSkin; }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
