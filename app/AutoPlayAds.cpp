/*
 * Counts finished levels from the game's action event and, at set intervals, requests a rewarded
 * ad or simulates an app switch. Enable attaches the listener, while SetAppSwitchEvery can be
 * called before or after it.
 */
#include "app/AutoPlayAds.h"

#include "ads/Ads.h"
#include "core/GameEvents.h"
#include "engine/core/Log.h"
#include "engine/platform/AppState.h"
#include "engine/routines/Timers.h"

namespace smackaroo {

namespace {
using Torvik::Smackaroo::Scripts::Enums::GameState;
int g_levelsDone = 0;
int g_appSwitchEvery = 0;

void OnGameAction(GameState state) {
  if (state != GameState::LevelDone) return;
  ++g_levelsDone;
  // Runs at levels 12, 24 and so on; if there is no Ads instance at that moment, the turn is
  // skipped, not postponed.
  if (g_levelsDone % 12 == 0 && Ads::Instance) {
    // Copied so the callback logs the level that asked, even if the counter has moved on by then.
    int level = g_levelsDone;
    engine::Log::Info("AutoPlay: asking for a rewarded unlock after level " + std::to_string(level));
    Ads::Instance->ShowRewarded([level](bool earned) {
      engine::Log::Info(std::string("AutoPlay: rewarded unlock after level ") + std::to_string(level) +
                        (earned ? " earned" : " refused"));
    });
  }
  // The first test also keeps the modulo from dividing by zero while switching is off.
  if (g_appSwitchEvery > 0 && g_levelsDone % g_appSwitchEvery == 0) {
    engine::Log::Info("AutoPlay: the app goes to the background and comes back");
    engine::AppState::Notify(false);
    engine::Timers::After(1.0f, [] { engine::AppState::Notify(true); });
  }
}
}  // namespace

void AutoPlayAds::SetAppSwitchEvery(int levels) { g_appSwitchEvery = levels > 0 ? levels : 0; }

void AutoPlayAds::Enable() {
  // A second listener would count each finished level twice, so repeated calls do nothing.
  static bool enabled = false;
  if (enabled) return;
  enabled = true;
  Torvik::Smackaroo::Scripts::Managers::GameEvents::GameActionEvent.Listen(&OnGameAction);
}

}  // namespace smackaroo
