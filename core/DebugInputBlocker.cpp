#include "core/DebugInputBlocker.h"

#include "engine/core/World.h"

namespace Torvik::Smackaroo::Scripts::Helpers {
namespace {
// A debug tool that set the switch must not leave the next test (or run) without input.
[[maybe_unused]] const int kResetHook =
    engine::World::Get().AddResetHook([] { DebugInputBlocker::IsBlocking = false; });
}  // namespace
}  // namespace Torvik::Smackaroo::Scripts::Helpers
