#pragma once
// The three title toggles ("None", "My", "Your") of the name label. Exactly the toggle of the
// stored title is on after loading; switching one on stores its title, switches the other two
// off and re-letters the name drop-down. Loading is not a choice: it plays nothing and stores
// nothing.
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {
class Toggle;
}

namespace Torvik::Smackaroo::Scripts::Ui {

class NameDropDown;

class TitleSelection : public engine::Behaviour {
  SMK_CLASS(TitleSelection, engine::Behaviour)
 public:
  engine::Ref<engine::Toggle> noneToggle;
  engine::Ref<engine::Toggle> myToggle;
  engine::Ref<engine::Toggle> yourToggle;
  engine::Ref<NameDropDown> nameDropDown;
  bool _ignoreEvents = false;

  void OnFirstFrame() override;

  void LoadSelection();
  void OnToggleSelected(engine::Toggle* selectedToggle, const std::string& title, bool isOn);
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
