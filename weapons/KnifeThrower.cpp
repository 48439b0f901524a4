/*
 * Registers the relay's callback list and makes ThrowAction callable by name.
 */
#include "weapons/KnifeThrower.h"

using Torvik::Smackaroo::Scripts::Components::KnifeThrower;
SMK_REGISTER(KnifeThrower, "Torvik.Smackaroo.Scripts.Components.KnifeThrower") {
  SMK_FIELD(knifeThrowAction);
  SMK_METHOD(ThrowAction);
}
