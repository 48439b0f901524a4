/*
 * Sets a fixed world scale through a shared helper.
 */
#include "weapons/KeepGlobalScale.h"

#include "core/ExtensionMethods.h"

namespace Torvik::Smackaroo::Scripts::Components {

// Under a parent scaled to 4, a world scale of 1 needs a local 0.25.
void KeepGlobalScale::Apply() { Helpers::ExtensionMethods::SetGlobalScale(transform(), globalScale); }

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::KeepGlobalScale;
SMK_REGISTER(KeepGlobalScale, "Torvik.Smackaroo.Scripts.Components.KeepGlobalScale") { SMK_FIELD(globalScale); }
