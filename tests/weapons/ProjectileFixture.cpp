/*
 * Registers the three probe components by name, in one source file for all users.
 */
#include "ProjectileFixture.h"

namespace projectile_test {
SMK_REGISTER(ActionProbe, "Tests.Weapons.ActionProbe") {}
SMK_REGISTER(PropProbe, "Tests.Weapons.PropProbe") {}
SMK_REGISTER(BreakableProbe, "Tests.Weapons.BreakableProbe") {}
}  // namespace projectile_test
