/*
 * Two flags steer the menu: `_isToShowDropDownMenu` gates opening and the reaction to a weapon
 * choice, and `_isListOpen` keeps the button hidden while the list is up. SetDropDownEnableState
 * sets the first, the open and close methods the second. Both of these also announce the change
 * through OpenSelectionPanelEvent, after the flag and the button are up to date.
 */
#include "characters/DropDownComponent.h"

#include "core/ExtensionMethods.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/tweens/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::ExtensionMethods;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;
using Managers::GameEvents;

namespace {
void ShowButton(engine::Button* b, bool on) {
  if (b) b->sceneObject()->SetActive(on);
}
}  // namespace

void DropDownComponent::OnCreated() { SetDropDownEnableState(); }

void DropDownComponent::OnEnabled() {
  GameEvents::GameActionEvent.Listen(this, &DropDownComponent::CheckForPunchUnlocking);
  GameEvents::SelectPunchEvent.Listen(this, &DropDownComponent::HideAfterSelection);
}

// A LevelComplete sent while this is disabled is missed, but the next one makes up for it, since
// the check compares the level count and not the moment it was reached.
void DropDownComponent::OnDisabled() {
  GameEvents::GameActionEvent.Remove(this, &DropDownComponent::CheckForPunchUnlocking);
  GameEvents::SelectPunchEvent.Remove(this, &DropDownComponent::HideAfterSelection);
}

void DropDownComponent::SetDropDownEnableState() {
  if (!PlayerPrefsHandler::IsToIncludeDropDownMenu) return;
  // The show level itself counts: with 5 set, a count of 4 returns here and 5 goes on. Returning
  // leaves the button as it was; it does not hide it.
  if (static_cast<int64_t>(PrefsData::GetLevelCount) < PlayerPrefsHandler::DropDownMenuShowLevel) return;
  _isToShowDropDownMenu = true;
  ShowButton(scrollShoBtn.get(), !_isListOpen);  // the open list has hidden it
}

void DropDownComponent::CheckForPunchUnlocking(Enums::GameState state) {
  if (state == Enums::GameState::LevelComplete) SetDropDownEnableState();
}

void DropDownComponent::HideAfterSelection(int, Enums::PunchType) {
  // CloseScrollShopPanel shows the button without asking whether the menu is offered, so without
  // this test a weapon chosen earlier would reveal it. Once offered, a choice made with the list
  // closed still runs the whole close and sends false.
  if (_isToShowDropDownMenu) CloseScrollShopPanel();
}

void DropDownComponent::OpenScrollShopPanel() {
  if (!_isToShowDropDownMenu) return;
  ExtensionMethods::SmoothShowCanvas(scrollSelectionShop.get());
  if (engine::TweenAnimation* t = shopTweenAnimation.get()) t->Play();
  // From here on SetDropDownEnableState keeps the button hidden if a level completes under the
  // open list.
  _isListOpen = true;
  ShowButton(scrollShoBtn.get(), false);
  GameEvents::OpenSelectionPanelEvent.Send(true);
}

void DropDownComponent::CloseScrollShopPanel() {
  ExtensionMethods::SmoothHideCanvas(scrollSelectionShop.get());
  _isListOpen = false;
  ShowButton(scrollShoBtn.get(), true);
  GameEvents::OpenSelectionPanelEvent.Send(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::DropDownComponent;

SMK_REGISTER(DropDownComponent, "Torvik.Smackaroo.Scripts.Ui.DropDownComponent") {
  SMK_FIELD(scrollSelectionShop);
  SMK_FIELD(shopTweenAnimation);
  SMK_FIELD(scrollShoBtn);
  SMK_METHOD(SetDropDownEnableState);
  SMK_METHOD(OpenScrollShopPanel);
  SMK_METHOD(CloseScrollShopPanel);
}
