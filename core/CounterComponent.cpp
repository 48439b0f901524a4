/*
 * Keeps a running count in memory, read from the store once at creation and afterwards only
 * written out. While enabled, both event handlers end in the same step, which copies the count to
 * the label, if one is set, and to the store.
 */
#include "core/CounterComponent.h"

#include "core/GameEvents.h"
#include "core/PrefsData.h"
#include "engine/store/Store.h"

namespace Torvik::Smackaroo::Scripts::Components {

using Helpers::PrefsData;
using Managers::GameEvents;

void CounterComponent::OnCreated() {
  _puppetsKilled = engine::Store::GetCount(PrefsData::KilledKey);
  if (counterText) counterText->SetText(std::to_string(_puppetsKilled));
}

void CounterComponent::OnEnabled() {
  GameEvents::HitReceive.Listen(this, &CounterComponent::CountPuppets);
  GameEvents::GameActionEvent.Listen(this, &CounterComponent::ResetTheCounter);
}

void CounterComponent::OnDisabled() {
  GameEvents::HitReceive.Remove(this, &CounterComponent::CountPuppets);
  GameEvents::GameActionEvent.Remove(this, &CounterComponent::ResetTheCounter);
}

void CounterComponent::CountPuppets(engine::Transform*) {
  ++_puppetsKilled;
  ShowAndStore();
}

void CounterComponent::ResetTheCounter(Enums::GameState) { ShowAndStore(); }

void CounterComponent::ShowAndStore() {
  if (counterText) counterText->SetText(std::to_string(_puppetsKilled));
  // Overwrites the stored number without reading it again, so a value written under this key after
  // OnCreated is lost at the next event.
  engine::Store::SetInt(PrefsData::KilledKey, _puppetsKilled);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::CounterComponent;
SMK_REGISTER(CounterComponent, "Torvik.Smackaroo.Scripts.Components.CounterComponent") { SMK_FIELD(counterText); }
