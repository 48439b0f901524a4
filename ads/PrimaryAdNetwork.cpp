/*
 * Keeps the latest network settings from the remote configuration in static fields. Each setter
 * first calls HookReset, so a reset hook is in place before a field changes.
 */
#include "ads/PrimaryAdNetwork.h"

#include "engine/core/World.h"

namespace {
void HookReset() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  // Static fields outlive a world reset, so the hook puts them back to their defaults by hand.
  engine::World::Get().AddResetHook([] {
    PrimaryAdNetwork::HasForcedNetwork = PrimaryAdNetwork::ForcedUseMetica = false;
    PrimaryAdNetwork::TestValue = PrimaryAdNetwork::TestRemoteValue::Off;
    PrimaryAdNetwork::RemoteConfigReady = PrimaryAdNetwork::RemoteConfigReadable = false;
  });
}
}  // namespace

void PrimaryAdNetwork::ApplyForcedNetwork(bool useMetica) {
  HookReset();
  HasForcedNetwork = true;
  ForcedUseMetica = useMetica;
}

void PrimaryAdNetwork::SetTestRemoteValue(TestRemoteValue value) {
  HookReset();
  TestValue = value;
}

void PrimaryAdNetwork::OnRemoteConfigReady(bool configReadable) {
  HookReset();
  RemoteConfigReady = true;
  RemoteConfigReadable = configReadable;
}

SMK_REGISTER(PrimaryAdNetwork, "PrimaryAdNetwork") {}
