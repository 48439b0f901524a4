/*
 * Each physics step passes this node's transform and one shared strength to
 * AlienProfile::AttractsTowards for each listed character already killed; standing characters and
 * empty references are skipped.
 */
#include "characters/AttractionForce.h"

#include "engine/core/Transform.h"

namespace Torvik::Smackaroo::Scripts::Components {

void AttractionForce::OnFixedStep() {
  for (const auto& ref : aliens) {
    AlienProfile* alien = ref.get();
    if (alien && alien->IsKilled()) alien->AttractsTowards(transform(), attractionForce);
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::AttractionForce;
SMK_REGISTER(AttractionForce, "Torvik.Smackaroo.Scripts.Components.AttractionForce") {
  SMK_ARRAY(aliens);
  SMK_FIELD(attractionForce);
}
