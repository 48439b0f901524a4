/*
 * Chooses one character for the name bubble and one for the skin as the level starts. OnCreated
 * makes sure both lists are filled, and OnFirstFrame then picks from them, so that order matters.
 * Labels and skins follow the same random-or-specific rule but use separate lists. The chosen
 * component does the actual work; the manager passes itself along as the caller.
 */
#include "characters/NameLabelManager.h"

#include "characters/CharacterSkinHandler.h"
#include "characters/NameBubble.h"
#include "characters/NameLabel.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Random.h"

namespace Torvik::Smackaroo::Scripts::Managers {

using Components::CharacterSkinHandler;
using Components::NameBubble;
using Helpers::NameLabel;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;

void NameLabelManager::OnCreated() {
  // A list filled in by the level is kept as it is. The two lists are checked separately, so one
  // can come from the level and the other from the hierarchy.
  if (_labels.empty())
    for (NameBubble* b : sceneObject()->GetComponentsInChildren<NameBubble>(true)) _labels.emplace_back(b);
  if (_charactersSkins.empty())
    for (CharacterSkinHandler* h : sceneObject()->GetComponentsInChildren<CharacterSkinHandler>(true))
      _charactersSkins.emplace_back(h);
}

void NameLabelManager::OnFirstFrame() {
  SetLabels();
  SetSkins();
}

// The specific character is used only while the level asks for it and IsAllLevelPlayed is false;
// every other combination draws at random.
bool NameLabelManager::UseRandomCharacter() const {
  return !isToShowLabelOnSpecificCharacter || PlayerPrefsHandler::IsAllLevelPlayed;
}

void NameLabelManager::SetLabels() {
  // Only the label depends on a stored name; SetSkins runs without one.
  if (doNotShowAnyLabel || NameLabel::IsNoName(PrefsData::SelectedPunchingName)) return;
  if (UseRandomCharacter())
    SetLabelOnAnyRandomCharacter();
  else
    SetLabelOnAnySpecificCharacter();
}

void NameLabelManager::SetSkins() {
  if (doNotShowAnyLabel) return;
  if (UseRandomCharacter())
    SetSkinOnAnyRandomCharacter();
  else
    SetSkinOnAnySpecificCharacter();
}

void NameLabelManager::SetLabelOnAnyRandomCharacter() {
  if (_labels.empty()) return;
  // Relies on Range leaving out its upper bound: with three entries the index must be 0, 1 or 2 to
  // stay inside the list.
  int i = engine::Random::Range(0, static_cast<int>(_labels.size()));
  // An empty entry is not drawn again, so the level then has no bubble.
  if (NameBubble* b = _labels[static_cast<size_t>(i)].get()) b->ActivateNameLabel(this);
}

void NameLabelManager::SetLabelOnAnySpecificCharacter() {
  // An index outside the list means no bubble; there is no fallback to a random character.
  if (characterIndexForLabel < 0 || characterIndexForLabel >= static_cast<int>(_labels.size())) return;
  if (NameBubble* b = _labels[static_cast<size_t>(characterIndexForLabel)].get()) b->ActivateNameLabel(this);
}

void NameLabelManager::SetSkinOnAnyRandomCharacter() {
  if (_charactersSkins.empty()) return;
  // A draw of its own, so with several characters the skin can land on a different one from the
  // bubble.
  int i = engine::Random::Range(0, static_cast<int>(_charactersSkins.size()));
  if (CharacterSkinHandler* h = _charactersSkins[static_cast<size_t>(i)].get()) h->ActivateSkin(this);
}

// Uses the label's index on the skin list. Both land on the same character only if the lists have
// the same order; a character lacking one of the two components would shift the later entries when
// the lists are filled from the hierarchy.
void NameLabelManager::SetSkinOnAnySpecificCharacter() {
  if (characterIndexForLabel < 0 || characterIndexForLabel >= static_cast<int>(_charactersSkins.size())) return;
  if (CharacterSkinHandler* h = _charactersSkins[static_cast<size_t>(characterIndexForLabel)].get()) h->ActivateSkin(this);
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::NameLabelManager;

SMK_REGISTER(NameLabelManager, "Torvik.Smackaroo.Scripts.Managers.NameLabelManager") {
  SMK_FIELD(doNotShowAnyLabel);
  SMK_FIELD(isToShowLabelOnSpecificCharacter);
  SMK_FIELD(characterIndexForLabel);
  SMK_FIELD(_labels);
  SMK_FIELD(_charactersSkins);
  // The four picking methods are bound as well, and calling one directly skips the checks of
  // doNotShowAnyLabel and the stored name made in SetLabels and SetSkins.
  SMK_METHOD(SetLabels);
  SMK_METHOD(SetSkins);
  SMK_METHOD(SetLabelOnAnyRandomCharacter);
  SMK_METHOD(SetLabelOnAnySpecificCharacter);
  SMK_METHOD(SetSkinOnAnyRandomCharacter);
  SMK_METHOD(SetSkinOnAnySpecificCharacter);
}
