#pragma once
// Owns the skins in unlock order and the lookup from a skin type to its prop templates, which
// the character skin handlers read. `Instance` is the manager created last.
//
// The lookup is built from `skinsPropsData` when the manager is created (or on the first
// GetPropsForSkin): the first record of a type wins, a later duplicate logs a warning. A type
// without a record has no props (an empty list, never an error).
#include <map>
#include <vector>

#include "characters/SkinsData.h"
#include "characters/SkinsPropsData.h"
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

  void BuildSkinPropsLookup();
  // The prop templates of `type` in attachment order (templates that went away are left out).
  std::vector<Skin*> GetPropsForSkin(SkinType type);

 private:
  std::map<SkinType, std::vector<engine::Ref<Skin>>> _skinPropsLookup;
  bool _built = false;
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
