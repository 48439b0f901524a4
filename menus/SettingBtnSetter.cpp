/*
 * Picks the settings button's picture once and raises an alert on it at one configured level. The
 * first click stores IsAlreadyClickedOnSetting, which both hides the alert and keeps CheckAlert
 * from raising it again.
 */
#include "menus/SettingBtnSetter.h"

#include "analytics/ProgressionHandler.h"
#include "core/GameEvents.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Managers::GameEvents;
using Helpers::PlayerPrefsHandler;
using Helpers::PrefsData;

// The subscription lasts until OnDestroyed, so the flag keeps a second enabling from adding
// another listener.
void SettingBtnSetter::OnEnabled() {
  if (_listening) return;
  GameEvents::GameActionEvent.Listen(this, &SettingBtnSetter::CheckAlert);
  _listening = true;
}

void SettingBtnSetter::OnDestroyed() {
  GameEvents::GameActionEvent.Remove(this, &SettingBtnSetter::CheckAlert);
  _listening = false;
}

void SettingBtnSetter::OnFirstFrame() {
  if (!settingBtn) return;
  engine::Texture* picture = PlayerPrefsHandler::ShowLootBox ? newSprite.get() : defaultSprite.get();
  // With no picture set, the button keeps its present sprite and size.
  if (!picture) return;
  settingBtn->sprite = picture;
  settingBtn->SetNativeSize();
}

void SettingBtnSetter::CheckAlert(Enums::GameState state) {
  if (state != Enums::GameState::LevelDone) return;
  if (PrefsData::IsAlreadyClickedOnSetting == 1) return;
  // Needs an exact match: with an alert level of 5, finishing at a count of 6 raises nothing.
  if (PrefsData::GetLevelCount != PlayerPrefsHandler::FetchedDataSettingAlertLevel) return;
  if (alertObject) alertObject->SetActive(true);
}

// Only the first click is stored and reported; later ones return at once.
void SettingBtnSetter::SettingButtonClicked() {
  if (PrefsData::IsAlreadyClickedOnSetting == 1) return;
  PrefsData::IsAlreadyClickedOnSetting = 1;
  if (alertObject) alertObject->SetActive(false);
  if (ProgressionHandler::Instance) ProgressionHandler::Instance->LogSettingButtonClickedEvent();
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::SettingBtnSetter;
SMK_REGISTER(SettingBtnSetter, "Torvik.Smackaroo.Scripts.Ui.SettingBtnSetter") {
  SMK_FIELD(settingBtn);
  SMK_FIELD(defaultSprite);
  SMK_FIELD(newSprite);
  SMK_FIELD(alertObject);
  SMK_METHOD(SettingButtonClicked);
}
