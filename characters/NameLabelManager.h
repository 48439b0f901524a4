#pragma once
// Picks, when a level starts, the character that carries the player's name bubble and the one
// that wears the equipped skin (the same or another, drawn independently): at random, or the
// character at `characterIndexForLabel` when the level asks for a specific one and not every
// level has been played yet. No bubble without a stored name; no bubble and no skin with
// `doNotShowAnyLabel`.
//
// `_labels` and `_charactersSkins` list one entry per character. Characters are built from
// their markers when the level is built, so a level whose lists are empty fills them when the
// manager is created, from the characters under the manager's node in hierarchy order.
#include <vector>

#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {
class CharacterSkinHandler;
class NameBubble;
}  // namespace Torvik::Smackaroo::Scripts::Components

namespace Torvik::Smackaroo::Scripts::Managers {

class NameLabelManager : public engine::Behaviour {
  SMK_CLASS(NameLabelManager, engine::Behaviour)
 public:
  bool doNotShowAnyLabel = false;
  bool isToShowLabelOnSpecificCharacter = false;
  int characterIndexForLabel = 0;
  std::vector<engine::Ref<Components::NameBubble>> _labels;
  std::vector<engine::Ref<Components::CharacterSkinHandler>> _charactersSkins;

  void OnCreated() override;
  void OnFirstFrame() override;

  void SetLabels();
  void SetSkins();
  void SetLabelOnAnyRandomCharacter();
  void SetLabelOnAnySpecificCharacter();
  void SetSkinOnAnyRandomCharacter();
  void SetSkinOnAnySpecificCharacter();

 private:
  bool UseRandomCharacter() const;
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
