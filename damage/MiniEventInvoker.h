#pragma once
// InvokeMiniEvent() (bound in templates) raises the mini event _eventId, then counts on: the
// calls raise 0, 1, 2 and so on. MiniEventListener is the other end.
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions {

class MiniEventInvoker : public engine::Behaviour {
  SMK_CLASS(MiniEventInvoker, engine::Behaviour)
 public:
  int _eventId = 0;

  void InvokeMiniEvent();
};

}  // namespace Torvik::Smackaroo::Scripts::Systems::SpecialActions
