/*
 * Raises or lowers the push force in a shared RagdollData by a fixed step; without data both calls
 * do nothing.
 */
#include "weapons/systems/ForceAdjuster.h"

#include <algorithm>

namespace Torvik::Smackaroo::Scripts::Systems {

void ForceAdjuster::IncreaseForce() {
  if (ScriptableData::RagdollData* d = data.get()) d->pushForce += kStep;
}

void ForceAdjuster::DecreaseForce() {
  // From 4 the step would give -6, so the result is 0.
  if (ScriptableData::RagdollData* d = data.get()) d->pushForce = std::max(0.0f, d->pushForce - kStep);
}

}  // namespace Torvik::Smackaroo::Scripts::Systems

using Torvik::Smackaroo::Scripts::Systems::ForceAdjuster;
SMK_REGISTER(ForceAdjuster, "Torvik.Smackaroo.Scripts.Systems.ForceAdjuster") {
  SMK_FIELD(data);
  SMK_METHOD(IncreaseForce);
  SMK_METHOD(DecreaseForce);
}
