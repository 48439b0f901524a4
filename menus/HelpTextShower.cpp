/*
 * Shows or hides one help text in answer to game events it listens to while enabled. Selecting a
 * weapon decides visibility, while hits, attacks and the level's end lead to Retire, which stores
 * the fact and hides the text. The handlers check IsShowing first, so a text that is not on screen
 * is not used up by another weapon's attack.
 */
#include "menus/HelpTextShower.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::PrefsData;
using Managers::GameEvents;

namespace {
using StateHandler = void (HelpTextShower::*)(Enums::GameState);
using PlainHandler = void (HelpTextShower::*)();
// RemoveHelpText is overloaded, and these typed constants pick the version for each event. Listen
// and Remove share them, so both name the same handler.
constexpr StateHandler kOnState = &HelpTextShower::RemoveHelpText;
constexpr PlainHandler kOnAttack = &HelpTextShower::RemoveHelpText;
}  // namespace

void HelpTextShower::OnEnabled() {
  GameEvents::GameActionEvent.Listen(this, kOnState);
  GameEvents::PunchHitEvent.Listen(this, kOnAttack);
  GameEvents::SelectPunchEvent.Listen(this, &HelpTextShower::ShowTextIfNotShownAlready);
  GameEvents::FreezeObject.Listen(this, &HelpTextShower::UpdateTheText);
  GameEvents::HitReceive.Listen(this, &HelpTextShower::HideTheText);
}

void HelpTextShower::OnDisabled() {
  GameEvents::GameActionEvent.Remove(this, kOnState);
  GameEvents::PunchHitEvent.Remove(this, kOnAttack);
  GameEvents::SelectPunchEvent.Remove(this, &HelpTextShower::ShowTextIfNotShownAlready);
  GameEvents::FreezeObject.Remove(this, &HelpTextShower::UpdateTheText);
  GameEvents::HitReceive.Remove(this, &HelpTextShower::HideTheText);
}

void HelpTextShower::OnFirstFrame() {
  if (PrefsData::HasShownTextFor(punchTypeForThisText) && helpText) helpText->SetActive(false);
}

bool HelpTextShower::IsShowing() const { return helpText && helpText->activeSelf(); }

void HelpTextShower::Retire() {
  PrefsData::SetTextFor(punchTypeForThisText, 1);
  if (helpText) helpText->SetActive(false);
}

// Another weapon hides the text without recording it, so it returns when its own weapon is
// selected again.
void HelpTextShower::ShowTextIfNotShownAlready(int, Enums::PunchType type) {
  if (!helpText) return;
  if (type != punchTypeForThisText) {
    helpText->SetActive(false);
    return;
  }
  helpText->SetActive(!PrefsData::HasShownTextFor(punchTypeForThisText));
}

void HelpTextShower::RemoveHelpText() {
  if (!isSpecialController && IsShowing()) Retire();
}

void HelpTextShower::HideTheText(engine::Transform*) {
  if (IsShowing()) Retire();
}

// Applies to special controllers as well, unlike the attack overload.
void HelpTextShower::RemoveHelpText(Enums::GameState state) {
  if (state == Enums::GameState::LevelComplete && IsShowing()) Retire();
}

// Changes the wording only; it neither shows nor retires the text.
void HelpTextShower::UpdateTheText() {
  if (isSpecialController && text) text->text = alternateText;
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::HelpTextShower;
SMK_REGISTER(HelpTextShower, "Torvik.Smackaroo.Scripts.Ui.HelpTextShower") {
  SMK_FIELD(punchTypeForThisText);
  SMK_FIELD(helpText);
  SMK_FIELD(alternateText);
  SMK_FIELD(text);
  SMK_FIELD(isSpecialController);
}
