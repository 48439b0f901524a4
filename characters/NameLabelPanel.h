#pragma once
// The name label's controls inside a screen (the settings box): a caption, the three title
// toggles and the name drop-down, built in this object's rect when it wakes and wired to
// TitleSelection and NameDropDown. The names offered are `names` (the first, "None", means no
// label); sizes are canvas units of the screen's 1080x1920 canvas.
#include <string>
#include <vector>

#include "characters/NameDropDown.h"
#include "characters/TitleSelection.h"
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class NameLabelPanel : public engine::Behaviour {
  SMK_CLASS(NameLabelPanel, engine::Behaviour)
 public:
  std::vector<std::string> names{"None", "Bob", "Ann", "Max", "Zoe", "Boss"};
  std::string caption = "Name your target";
  std::string defaultText = "Pick a name";
  float fontSize = 50;
  float outlineWidth = 0;  // the rim of the white labels on the panel

  void OnCreated() override;

  TitleSelection* titles() const { return titles_.get(); }
  NameDropDown* nameDropDown() const { return nameDropDown_.get(); }

 private:
  engine::Ref<TitleSelection> titles_;
  engine::Ref<NameDropDown> nameDropDown_;
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
