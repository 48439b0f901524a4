#pragma once
// What the level flow (LevelsManager, PuppetCountManager, LevelComplete) announces to the
// folders above core: the character pool, ads, analytics and the menus each subscribe from
// their folder's register function, so core calls none of them by name. Handler lists as in
// GameEvents: delivery in registration order, synchronously, at the moment the level flow
// reaches that step; with no subscriber nothing happens.
#include "core/GameEvents.h"

namespace engine {
class SceneObject;
}

namespace Torvik::Smackaroo::Scripts::Managers {

class LevelFlowEvents {
 public:
  LevelFlowEvents() = delete;

  // A level copy is built (still inactive, so its characters can be placed before anything
  // of it runs) / an old level is about to be switched off and destroyed.
  static inline GameEvents::Event<engine::SceneObject*> LevelBuilt;
  static inline GameEvents::Event<engine::SceneObject*> LevelReleased;

  // The game scene's level flow begins (not in level-designer mode): the first interstitial
  // may come after this many seconds, and the banner shows.
  static inline GameEvents::Event<float> GameEntered;
  // Progression, in the order the level flow reports it: the game was entered at this level
  // count; the level with this count was completed; the level with this count started.
  static inline GameEvents::Event<int> GameEnterReached;
  static inline GameEvents::Event<int> LevelCompleted;
  static inline GameEvents::Event<int> LevelStarted;

  // The level whose count is the rate-us level has been completed.
  static inline GameEvents::Event<> RateUsLevelCompleted;

  // The level-complete panel was shown / its next button pressed / it is being hidden.
  static inline GameEvents::Event<> LevelCompleteShown;
  static inline GameEvents::Event<> NextLevelPressed;
  static inline GameEvents::Event<> LevelCompleteHiding;

  // Whether an interstitial is loaded and may be shown now; unset counts as not ready. (Plain
  // function pointers, set while the program starts: they are constant-initialized, so no
  // start-up order can reset them after they were set.)
  static inline bool (*InterstitialReady)() = nullptr;
  static bool IsInterstitialReady() { return InterstitialReady && InterstitialReady(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
