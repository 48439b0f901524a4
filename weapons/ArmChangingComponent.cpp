/*
 * Only registers the component; its behaviour comes from PunchMeshChanger.
 */
#include "weapons/ArmChangingComponent.h"

using Torvik::Smackaroo::Scripts::Components::ArmChangingComponent;
SMK_REGISTER(ArmChangingComponent, "Torvik.Smackaroo.Scripts.Components.ArmChangingComponent") {}
