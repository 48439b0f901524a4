/*
 * Shows the total read at creation and rewrites the text on HitReceive, which it hears only
 * between OnEnabled and OnDisabled.
 */
#include "core/KillCounter3D.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::PrefsData;
using Managers::GameEvents;

void KillCounter3D::OnCreated() {
  _puppetsKilled = engine::Store::GetCount(PrefsData::KilledKey);
  if (text) text->SetText(std::to_string(_puppetsKilled));
}

void KillCounter3D::OnEnabled() { GameEvents::HitReceive.Listen(this, &KillCounter3D::CountPuppets); }
void KillCounter3D::OnDisabled() { GameEvents::HitReceive.Remove(this, &KillCounter3D::CountPuppets); }

void KillCounter3D::CountPuppets(engine::Transform*) {
  // The field stays as OnCreated read it: with 41 stored, a hit writes 42 and a second hit writes
  // 42 again.
  if (text) text->SetText(std::to_string(_puppetsKilled + 1));
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::KillCounter3D;
SMK_REGISTER(KillCounter3D, "Torvik.Smackaroo.Scripts.Components.KillCounter3D") { SMK_FIELD(text); }
