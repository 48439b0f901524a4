#pragma once
// The drop-down list of names the player can give the target of the game. Its options are the
// name list (the first one, "None", means no label). Choosing a name stores it and announces
// the new label (OnLabelUpdated); the caption shows the label text (title and name) or, for no
// name, the default text. On its first frame it selects the stored name's option (or the first);
// the caption comes from that choice (the base's refresh of option 0 would store option 0's name).
#include <string>

#include "engine/ui/Dropdown.h"

namespace Torvik::Smackaroo::Scripts::Ui {

class NameDropDown : public engine::Dropdown {
  SMK_CLASS(NameDropDown, engine::Dropdown)
 public:
  void OnFirstFrame() override;
  void ShowOption(int id) override;
  void OnItemClicked(int id) override;

  // Index of the first option whose text is the stored name; 0 for no name or an unknown one.
  int GetPreviousSelectedId() const;
  // Index of the option whose text is `name`; -1 when there is none.
  int OptionOf(const std::string& name) const;
  void UpdateText(const std::string& description);
  // The title changed: show the stored name under the new title.
  void TitleUpdated();
};

}  // namespace Torvik::Smackaroo::Scripts::Ui
