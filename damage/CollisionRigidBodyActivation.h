#pragma once
// A body that rests until first touched: the first contact makes its rigid body dynamic, once.
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Components {

class CollisionRigidBodyActivation : public engine::Behaviour {
  SMK_CLASS(CollisionRigidBodyActivation, engine::Behaviour)
 public:
  engine::Ref<engine::RigidBody> _rigidbody;
  bool _isAlreadyActed = false;

  void OnEnabled() override { _rigidbody = GetComponent<engine::RigidBody>(); }
  void OnContactBegin(const engine::Collision& collision) override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
