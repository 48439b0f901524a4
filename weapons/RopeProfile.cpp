/*
 * This turns off the kinematic state for part of a rope's chain, so that physics moves those
 * bodies while two at one end stay fixed.
 */
#include "weapons/RopeProfile.h"

namespace Torvik::Smackaroo::Scripts::Components {

void RopeProfile::EnableRope(int index) {
  const int n = static_cast<int>(rigidbodies.size());
  int from = 0;
  int to = -1;  // inclusive
  if (index == 0) {
    // With 10 bodies, index 0 frees 0 to 7 and index 1 frees 2 to 9. The signed count matters:
    // with 2 bodies this gives -1 and the loop does not run.
    to = n - 3;
  } else if (index == 1) {
    from = 2;
    to = n - 1;
  } else {
    return;
  }
  for (int i = from; i <= to; ++i)
    if (engine::RigidBody* body = rigidbodies[static_cast<size_t>(i)].get()) body->SetKinematic(false);
}

}  // namespace Torvik::Smackaroo::Scripts::Components

using Torvik::Smackaroo::Scripts::Components::RopeProfile;
SMK_REGISTER(RopeProfile, "Torvik.Smackaroo.Scripts.Components.RopeProfile") {
  SMK_FIELD(rigidbodies);
  SMK_METHOD(EnableRope);
}
