#pragma once
// Relay on the knife hand's animated object: the throwing animation calls ThrowAction at the
// moment the hand lets go, and the relay invokes knifeThrowAction, which the scene binds to
// KnifeThrowController.ThrowThisKnife. (Animation events reach only the behaviours of the
// animated object itself; the controller lives elsewhere in the weapon rig.)
#include "engine/core/Component.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Components {

class KnifeThrower : public engine::Behaviour {
  SMK_CLASS(KnifeThrower, engine::Behaviour)
 public:
  engine::CallbackList knifeThrowAction;

  void ThrowAction() { knifeThrowAction.Invoke(); }
};

}  // namespace Torvik::Smackaroo::Scripts::Components
