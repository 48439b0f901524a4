/*
 * Holds the single registration of ActionProbe, which the header only declares.
 */
#include "DamageFixture.h"

namespace ragdoll_test {
SMK_REGISTER(ActionProbe, "Tests.Damage.ActionProbe") {}
}  // namespace ragdoll_test
