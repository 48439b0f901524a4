/*
 * Touches core's reflected classes and enumerations one after another so that their member tables
 * are set up, then ties two static helpers to the world's reset. The results of the StaticClass
 * and EnumInfoOf calls are dropped, as the calls are made for what they set up. Types and hooks
 * share one run-once guard. The hooks do their work later, when the world is reset, not during
 * registration.
 */
#include "core/RegisterTypes.h"

#include "core/AudioManager.h"
#include "core/ControllerBase.h"
#include "core/CounterComponent.h"
#include "core/DataSO.h"
#include "core/DebugInputBlocker.h"
#include "core/EffectsManager.h"
#include "core/FogManager.h"
#include "core/GameState.h"
#include "core/HintHandLoop.h"
#include "core/InputHandling.h"
#include "core/InputManager.h"
#include "core/KillCounter3D.h"
#include "core/LevelComplete.h"
#include "core/LevelCompleteBanner.h"
#include "core/LevelCompleteCamera.h"
#include "core/LevelCompleteSlowMotion.h"
#include "core/LevelComponent.h"
#include "core/LevelProgressBar.h"
#include "core/LevelProgressText.h"
#include "core/LevelSequenceManager.h"
#include "core/LevelsManager.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PunchController.h"
#include "core/PunchScriptable.h"
#include "core/PunchType.h"
#include "core/PuppetCountManager.h"
#include "core/Restart.h"
#include "core/RewardedType.h"
#include "core/RopeType.h"
#include "core/SceneStartEvent.h"
#include "core/SkinType.h"
#include "core/SplashLoadingBar.h"
#include "engine/core/World.h"

namespace Torvik::Smackaroo::Scripts {

void RegisterCoreTypes() {
  // Stays true through a world reset, so this function adds its two reset hooks once per process;
  // a second pass would add them again.
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made from within one of the registrations below returns
  // at once instead of starting the list over.
  done = true;
  ::Torvik::Smackaroo::Scripts::Managers::Sounds::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::AudioManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::ControllerBase::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::CounterComponent::StaticClass();
  ::Torvik::Smackaroo::Scripts::ScriptableData::LevelData::StaticClass();
  ::Torvik::Smackaroo::Scripts::ScriptableData::DataSO::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::EffectsManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::FogManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::HintHandLoop::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::InputHandling::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::InputManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::KillCounter3D::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::LevelComplete::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::LevelCompleteBanner::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::LevelCompleteCamera::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::LevelCompleteSlowMotion::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::LevelComponent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::LevelProgressBar::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::LevelProgressText::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::LevelSequenceManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::LevelsManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Systems::Controllers::PunchController::StaticClass();
  ::Torvik::Smackaroo::Scripts::ScriptableData::PunchScriptable::StaticClass();
  ::Torvik::Smackaroo::Scripts::Managers::PuppetCountManager::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::Restart::StaticClass();
  ::Torvik::Smackaroo::Scripts::Components::SceneStartEvent::StaticClass();
  ::Torvik::Smackaroo::Scripts::Ui::SplashLoadingBar::StaticClass();
  // Enumerations have no StaticClass, so their tables are reached through the EnumInfoOf template.
  // PunchType takes its names from the weapon table, so a new weapon needs no line here, while a
  // new enumeration does.
  engine::EnumInfoOf<::Torvik::Smackaroo::Scripts::Enums::GameState>();
  engine::EnumInfoOf<::Torvik::Smackaroo::Scripts::Enums::PunchType>();
  engine::EnumInfoOf<::Torvik::Smackaroo::Scripts::Enums::RewardedType>();
  engine::EnumInfoOf<::Torvik::Smackaroo::Scripts::Enums::RopeType>();
  engine::EnumInfoOf<::Torvik::Smackaroo::Scripts::Enums::SkinType>();

  // A world reset (between tests, or a world built again) returns the static helpers to their defaults.
  engine::World::Get().AddResetHook(&Helpers::PlayerPrefsHandler::ResetToDefaults);
  // The flag is static and outlives a world, so without this hook input blocking left on in one
  // test would carry over into the next. The lambda captures nothing and so depends on no object's
  // lifetime.
  engine::World::Get().AddResetHook([] { Helpers::DebugInputBlocker::IsBlocking = false; });
}

}  // namespace Torvik::Smackaroo::Scripts
