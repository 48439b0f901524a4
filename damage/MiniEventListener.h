#pragma once
// The receiving end of MiniEventInvoker: while enabled, a mini event whose id is
// eventIdToRespond invokes onMiniEventListened.
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Components {

class MiniEventListener : public engine::Behaviour {
  SMK_CLASS(MiniEventListener, engine::Behaviour)
 public:
  int eventIdToRespond = 0;
  engine::CallbackList onMiniEventListened;

  int GetEventIdToRespond() const { return eventIdToRespond; }
  void SetEventIdToRespond(int id) { eventIdToRespond = id; }

  void OnEnabled() override;
  void OnDisabled() override;
  void Respond(int eventId);
};

}  // namespace Torvik::Smackaroo::Scripts::Components
