#pragma once
// A trigger volume that reacts to characters: when a node tagged "Puppet" enters, the list
// is invoked.
#include "engine/core/SceneObject.h"
#include "engine/data/CallbackList.h"

namespace Torvik::Smackaroo::Scripts::Components {

class TriggerAction : public engine::Behaviour {
  SMK_CLASS(TriggerAction, engine::Behaviour)
 public:
  static inline const std::string PuppetTag = "Puppet";

  engine::CallbackList onTriggerEntered;

  void OnTriggerBegin(engine::Collider* other) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
