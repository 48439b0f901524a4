/*
 * Registers ContactRecorder with an empty field list, outside the shared header.
 */
#include "PhysicsFixture.h"

namespace physics_test {
SMK_REGISTER(ContactRecorder, "Tests.Physics.ContactRecorder") {}
}  // namespace physics_test
