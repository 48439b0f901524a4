// The name label's controls: the name drop-down, the title toggles and the sash.
#include <algorithm>

#include "characters/NameDropDown.h"
#include "characters/NameLabel.h"
#include "characters/Sashes.h"
#include "characters/TitleSelection.h"
#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "damage/SceneServices.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Toggle.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::NameLabel;
using Helpers::PrefsData;
using Helpers::SceneServices;
using Managers::GameEvents;

// ------------------------------------------------------------------ name drop-down

void NameDropDown::OnFirstFrame() {
  SceneServices::PlaySound("BtnPress");
  std::string stored = PrefsData::SelectedPunchingName;
  if (NameLabel::IsNoName(stored) || OptionOf(stored) >= 0) {
    // Reached for no name as well as for a listed one; GetPreviousSelectedId gives 0 in the first
    // case.
    Select(GetPreviousSelectedId());
    return;
  }
  // A name that is not in the list (an older list's, or one typed elsewhere) stays the
  // player's: shown, with no row marked, and not overwritten until the player picks one.
  value = -1;
  // Goes straight to ShowText, because UpdateText would store the name again and send
  // OnLabelUpdated.
  ShowText(NameLabel::Text(PrefsData::SelectedTitle, stored));
}

int NameDropDown::OptionOf(const std::string& name) const {
  // The match is exact, including case; with duplicate texts the lowest index wins.
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i].text == name) return static_cast<int>(i);
  return -1;
}

int NameDropDown::GetPreviousSelectedId() const {
  std::string stored = PrefsData::SelectedPunchingName;
  if (NameLabel::IsNoName(stored)) return 0;
  // Turns the -1 of an unknown name into 0, so the result is never negative.
  return std::max(OptionOf(stored), 0);
}

void NameDropDown::ShowOption(int id) {
  // Ignores ids outside the list, including the -1 that stands for no marked row.
  if (id < 0 || id >= static_cast<int>(options.size())) return;
  // Stores the option's text, not its index, so a saved name survives a reordering of the list.
  UpdateText(options[static_cast<size_t>(id)].text);
}

void NameDropDown::OnItemClicked(int id) {
  SceneServices::PlaySound("BtnPress");
  Dropdown::OnItemClicked(id);
}

void NameDropDown::UpdateText(const std::string& description) {
  // Stored before the event goes out: listeners such as NameBubble::UpdateText read the name from
  // PrefsData, not from the event.
  PrefsData::SelectedPunchingName = description;
  if (NameLabel::IsNoName(description)) {
    ShowDefaultText();
    GameEvents::OnLabelUpdated.Send();
    return;
  }
  GameEvents::OnLabelUpdated.Send();
  // With the title "My" and the name "Bob" the caption reads "My Bob"; with the title "None" it
  // reads "Bob".
  ShowText(NameLabel::Text(PrefsData::SelectedTitle, description));
}

// Runs the unchanged name through UpdateText again, which rebuilds the caption and tells the
// listeners about the new title.
void NameDropDown::TitleUpdated() { UpdateText(PrefsData::SelectedPunchingName); }

// ------------------------------------------------------------------ title toggles

void TitleSelection::OnFirstFrame() {
  engine::Ref<TitleSelection> self(this);
  auto subscribe = [&](engine::Toggle* t, const char* title) {
    if (!t) return;
    engine::Ref<engine::Toggle> toggle(t);
    std::string name = title;
    // The listener holds references and its own copy of the title, since it runs long after this
    // method's locals are gone.
    t->onValueChanged.AddListener([self, toggle, name](bool isOn) {
      if (TitleSelection* s = self.get()) s->OnToggleSelected(toggle.get(), name, isOn);
    });
  };
  subscribe(noneToggle.get(), "None");
  subscribe(myToggle.get(), "My");
  subscribe(yourToggle.get(), "Your");
  LoadSelection();
}

void TitleSelection::LoadSelection() {
  // SetIsOn can call the listeners added above; the flag keeps loading from playing the click
  // sound or storing a title.
  _ignoreEvents = true;
  std::string stored = PrefsData::SelectedTitle;
  if (engine::Toggle* t = noneToggle.get()) t->SetIsOn(stored == "None");
  if (engine::Toggle* t = myToggle.get()) t->SetIsOn(stored == "My");
  if (engine::Toggle* t = yourToggle.get()) t->SetIsOn(stored == "Your");
  _ignoreEvents = false;
}

void TitleSelection::OnToggleSelected(engine::Toggle* selectedToggle, const std::string& title, bool isOn) {
  // Changing the title turns one toggle on and another off; only the one turned on counts as a
  // choice.
  if (_ignoreEvents || !isOn) return;
  _ignoreEvents = true;
  SceneServices::PlaySound("BtnPress");
  // Must precede TitleUpdated, which reads the stored title to build the caption.
  PrefsData::SelectedTitle = title;
  for (engine::Toggle* t : {noneToggle.get(), myToggle.get(), yourToggle.get()})
    if (t && t != selectedToggle) t->SetIsOn(false);
  // The flag is still set here, so toggle changes made meanwhile are not taken for a new choice.
  if (NameDropDown* d = nameDropDown.get()) d->TitleUpdated();
  _ignoreEvents = false;
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

namespace Torvik::Smackaroo::Scripts::Components {

void Sashes::OnCreated() {
  if (engine::SceneObject* o = sashesObject.get()) o->SetActive(false);
  // Sent after hiding the object, so a listener that shows it at once is not overruled. The object
  // sent may be null.
  Managers::GameEvents::LabelRegister.Send(sashesObject.get());
  if (engine::TextMesh* t = sashesText.get())
    t->SetText(std::string(Helpers::PrefsData::SelectedTitle) + " " + std::string(Helpers::PrefsData::SelectedPunchingName));
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::Sashes;
using Torvik::Smackaroo::Scripts::Ui::NameDropDown;
using Torvik::Smackaroo::Scripts::Ui::TitleSelection;

SMK_REGISTER(NameDropDown, "Torvik.Smackaroo.Scripts.Ui.NameDropDown") {
  SMK_METHOD(UpdateText);
  SMK_METHOD(TitleUpdated);
}

SMK_REGISTER(TitleSelection, "Torvik.Smackaroo.Scripts.Ui.TitleSelection") {
  SMK_FIELD(noneToggle);
  SMK_FIELD(myToggle);
  SMK_FIELD(yourToggle);
  SMK_FIELD(nameDropDown);
  SMK_METHOD(LoadSelection);
}

SMK_REGISTER(Sashes, "Torvik.Smackaroo.Scripts.Components.Sashes") {
  SMK_FIELD(sashesText);
  SMK_FIELD(sashesObject);
}
