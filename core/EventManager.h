#pragma once
// The mini-event bus: numbered events between level-building blocks.
//
// `OnMiniEvent` is a handler list like the events of GameEvents (handlers compared by target
// and method, delivery to a snapshot in registration order); its handlers take the event id.
//   EventManager::OnMiniEvent.Listen(this, &MiniEventListener::Respond);
//   EventManager::InvokeMiniEvent(3);
#include "core/GameEvents.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class EventManager {
 public:
  EventManager() = delete;

  static inline GameEvents::Event<int> OnMiniEvent;

  // Calls every registered handler with the id; nothing happens when none is registered.
  static void InvokeMiniEvent(int id) { OnMiniEvent.Send(id); }
};

}  // namespace Torvik::Smackaroo::Scripts::Managers
