/*
 * Releases the pieces of a shattered figure and gives each present one a single random impulse.
 */
#include "characters/BrokenAlien.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace Torvik::Smackaroo::Scripts::Components {

void BrokenAlien::BreakAlien() {
  for (const auto& ref : rb) {
    engine::RigidBody* piece = ref.get();
    if (!piece) continue;
    // Must precede the impulse, since forces do not move a kinematic body.
    piece->SetKinematic(false);
    float x = engine::Random::Range(-1.0f, 1.0f);
    float z = engine::Random::Range(-1.0f, 1.0f);
    _direction = engine::Vec3{x, 0, z};
    // With direction (1,0,0), forward (0,0,1) and power 10 the impulse is (10,0,-10).
    piece->AddForce((_direction.Normalized() - transform()->forward()) * power, engine::ForceMode::Impulse);
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::BrokenAlien;

SMK_REGISTER(BrokenAlien, "Torvik.Smackaroo.Scripts.Components.BrokenAlien") {
  SMK_ARRAY(rb);
  SMK_FIELD(power);
  SMK_METHOD(BreakAlien);
}
