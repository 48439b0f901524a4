#pragma once
// Owns the skins in unlock order and the lookup from a skin type to its prop templates, which
// the character skin handlers read. `Instance` is the manager created last.
//
// Skins are handed out one by one as levels complete: when a level completes at exactly the
// unlock level of the skin at the stored sequence position (GetCurSkinSpawningIndex), it sends
// UnlockSkinEvent and moves the position on. Its handler must run before the level flow counts
// the level.
//
// The lookup is built from `skinsPropsData` when the manager is created (or on the first
// GetPropsForSkin): the first record of a type wins, a later duplicate logs a warning. A type
// without a record has no props (an empty list, never an error).
#include <map>
#include <vector>

#include "characters/SkinsData.h"
#include "characters/SkinsPropsData.h"
#include "core/GameState.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {
class Skin;
}

namespace Torvik::Smackaroo::Scripts::Managers {

class SkinUnlockingManager : public engine::Behaviour {
  SMK_CLASS(SkinUnlockingManager, engine::Behaviour)
 public:
  using SkinType = Enums::SkinType;
  using Skin = Components::Skin;

  std::vector<engine::Ref<ScriptableData::SkinsData>> skinsData;
  engine::Ref<ScriptableData::SkinsPropsData> skinsPropsData;

  static inline engine::Ref<SkinUnlockingManager> Instance;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  // Handler of GameActionEvent.
  void CheckForSkinsUnlocking(Enums::GameState state);

  void BuildSkinPropsLookup();
  // The prop templates of `type` in attachment order (templates that went away are left out).
  std::vector<Skin*> GetPropsForSkin(SkinType type);

 private:
  std::map<SkinType, std::vector<engine::Ref<Skin>>> _skinPropsLookup;
  bool _built = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
