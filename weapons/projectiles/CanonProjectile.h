#pragma once
// The cannon ball and the slingshot marble: a body launched with a speed that rolls on after
// whatever it strikes, until its lifetime ends ("Destruction": particles, then removed) or a
// level event removes it.
//
// Physics contact with N, in this order:
//   N hittable   gravity on; hit it along the way it was launched × forceMultiplier, raise
//                HitPointReceive(point, true), make the particles, "HitPerson". With
//                checkForSingle only the very first hittable contact counts, ever, and it
//                only hits and plays "HitPerson".
//   else Ground  HitPointReceive(point, false), gravity on
//   N's action   unless N is on "AimLayer"; gravity on either way
//   N a prop     pushed along the ball's forward axis, particles, gravity on
//   N breakable  broken, particles, gravity on
//   visualObj goes to layer "Default" (it flew on the weapon's overlay layer).
//   The first contact of the ball's life, when it is the stage, leaves a miss mark there.
// Trigger of a HitProp: the prop is pushed along the forward axis, particles, gravity on.
//
// Lifetime: with useAutoDestruction "Destruction" is scheduled when the ball is created, else
// when it is launched. Every GameActionEvent removes a launched ball at once (no particles).
#include "core/GameState.h"
#include "damage/Damage.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"

namespace Torvik::Smackaroo::Scripts::Components {

class CanonProjectile : public Damage {
  SMK_CLASS(CanonProjectile, Damage)
 public:
  float destructionTime = 3;
  engine::Ref<engine::RigidBody> rb;
  bool useAutoDestruction = false;
  float forceAmount = 20;
  engine::Ref<engine::SceneObject> visualObj;
  engine::Ref<engine::ParticleSystem> destructionParticles;  // a template
  bool _isThrown = false;
  engine::Vec3 _flightDirection;  // unit vector of the launch velocity
  bool _metSomething = false;     // a contact happened: the first one on the stage marks a miss

  void AddForceInTheForwardDirection();
  void ForceInTheDirectionOf(engine::Vec3 dir);
  void Destruction();
  void SpawnDestructionParticles();
  void DestroyNow(Enums::GameState state);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnContactBegin(const engine::Collision& collision) override;
  void OnTriggerBegin(engine::Collider* other) override;

 private:
  void Launch(engine::Vec3 velocity);
  // The way the ball was launched (its forward axis before that) × forceMultiplier.
  engine::Vec3 StrikeDirection() const;
  void GravityOn();
};

}  // namespace Torvik::Smackaroo::Scripts::Components
