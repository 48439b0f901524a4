/*
 * Registers the component by name, adding no members of its own.
 */
#include "weapons/HandChangingComponent.h"

using Torvik::Smackaroo::Scripts::Components::HandChangingComponent;
SMK_REGISTER(HandChangingComponent, "Torvik.Smackaroo.Scripts.Components.HandChangingComponent") {}
