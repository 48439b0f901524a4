#pragma once
// A trigger volume that moves a character: a node tagged "Puppet" that enters is put at the
// world position of transferringPos.
#include "engine/core/SceneObject.h"

namespace Torvik::Smackaroo::Scripts::Components {

class RepositionTrigger : public engine::Behaviour {
  SMK_CLASS(RepositionTrigger, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> transferringPos;

  void OnTriggerBegin(engine::Collider* other) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
