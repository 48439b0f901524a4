#pragma once
// The kill counter label: shows the stored "Killed" total, adds each kill to it and stores it;
// every level state change shows and stores its count again.
#include "core/GameState.h"
#include "engine/ui/Text.h"

namespace Torvik::Smackaroo::Scripts::Components {

class CounterComponent : public engine::Behaviour {
  SMK_CLASS(CounterComponent, engine::Behaviour)
 public:
  engine::Ref<engine::Text> counterText;
  int _puppetsKilled = 0;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Handler of HitReceive.
  void CountPuppets(engine::Transform* killed);
  // Handler of GameActionEvent.
  void ResetTheCounter(Enums::GameState state);

 private:
  void ShowAndStore();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
