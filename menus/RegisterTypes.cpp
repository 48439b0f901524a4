/*
 * Calls StaticClass on the menu component types and EnumInfoOf on two of their enums, then links
 * the level flow's RateUsLevelCompleted event to the rate-us panel. The whole of it runs once per
 * process.
 */
#include "menus/RegisterTypes.h"

#include "core/LevelFlowEvents.h"
#include "menus/CheckInternet.h"
#include "menus/HelpTextShower.h"
#include "menus/NeutralAgeScreenPanel.h"
#include "menus/RateUsHandler.h"
#include "menus/RateUsInvoker.h"
#include "menus/RatingCaller.h"
#include "menus/ReviewManger.h"
#include "menus/SettingBtnSetter.h"
#include "menus/SettingsAdjuster.h"
#include "menus/SettingsComponent.h"
#include "menus/ThanksPanel.h"

namespace Torvik::Smackaroo::Scripts {

void RegisterMenusTypes() {
  static bool done = false;
  // Without this guard a second call would add a second listener, and one completed level would
  // then call ShowRateUsPanel twice.
  if (done) return;
  done = true;
  ::Torvik::Smackaroo::Scripts::Managers::CheckInternet::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::HelpTextShower::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::NeutralAgeScreenPanel::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::RateUsHandler::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::RateUsInvoker::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::RatingCaller::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::ReviewManger::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::SettingBtnSetter::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::SettingsAdjuster::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::SettingsComponent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::ThanksPanel::StaticClass();
  engine::EnumInfoOf<::Torvik::Smackaroo::Scripts::Managers::CheckInternet::InternetConnection>();
  engine::EnumInfoOf<::Torvik::Smackaroo::Scripts::Ui::SettingsAdjuster::SettingType>();

  // The level flow asks for the rate-us panel.
  Managers::LevelFlowEvents::RateUsLevelCompleted.Listen(+[] {
    // Instance is looked up when the event arrives, not at registration, so a RatingCaller created
    // later is still found. Before one has been created the event has no effect.
    if (Ui::RatingCaller::Instance) Ui::RatingCaller::Instance->ShowRateUsPanel();
  });
}

}  // namespace Torvik::Smackaroo::Scripts
