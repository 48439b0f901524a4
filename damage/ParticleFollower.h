#pragma once
// A spark running from pointA to pointB: every frame for lightningDuration seconds one particle
// (size 0.1, white) is emitted at the point reached so far; afterwards the effect is stopped.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace Torvik::Smackaroo::Scripts::Components {

class ParticleFollower : public engine::Behaviour {
  SMK_CLASS(ParticleFollower, engine::Behaviour)
 public:
  static constexpr float kParticleSize = 0.1f;

  engine::Ref<engine::Transform> pointA;
  engine::Ref<engine::Transform> pointB;
  float lightningDuration = 0.5f;
  engine::Ref<engine::ParticleSystem> particleSystem;
  std::vector<engine::Particle> particles;
  float timeElapsed = 0;

  void OnCreated() override;
  void OnFrame() override;
};

}  // namespace Torvik::Smackaroo::Scripts::Components
