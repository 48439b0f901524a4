/*
 * Writes a pair of forces into the referenced RagdollData, at creation and again whenever a preset
 * is called. The last call wins, and each one replaces both values.
 */
#include "weapons/components/ForceAdjuster.h"

#include "core/PlayerPrefsHandler.h"

namespace Torvik::Smackaroo::Scripts::Components {

void ForceAdjuster::Set(float push, float afterDeath) {
  // Without forceData the values are dropped, not kept for later.
  if (ScriptableData::RagdollData* d = forceData.get()) {
    d->pushForce = push;
    d->afterDeathPunchForce = afterDeath;
  }
}

void ForceAdjuster::OnCreated() {
  // Both forces are read once, here; a later change to them does not reach forceData through this
  // component.
  Set(static_cast<float>(Helpers::PlayerPrefsHandler::PunchForceNormal),
      static_cast<float>(Helpers::PlayerPrefsHandler::PunchForceAfterDeath));
}

void ForceAdjuster::SetOgForce() { Set(25, 25); }
void ForceAdjuster::SetNewForceForFirstPunchOnly() { Set(50, 25); }
void ForceAdjuster::SetNewForceForBothPunches() { Set(50, 250); }

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::ForceAdjuster;
SMK_REGISTER(ForceAdjuster, "Torvik.Smackaroo.Scripts.Components.ForceAdjuster") {
  SMK_FIELD(forceData);
  SMK_METHOD(SetOgForce);
  SMK_METHOD(SetNewForceForFirstPunchOnly);
  SMK_METHOD(SetNewForceForBothPunches);
}
