#pragma once
// The per-launch choice of the primary ad network (MAX or Metica).
//
// First cut: what the remote configuration tells it (a forced network, the debug test value,
// the moment the remote configuration is ready), kept for the choice that comes with the ad
// work.
#include "engine/core/Component.h"

class PrimaryAdNetwork : public engine::Behaviour {
  SMK_CLASS(PrimaryAdNetwork, engine::Behaviour)
 public:
  enum class Override { RemoteConfig = 0, ForceMax = 1, ForceMetica = 2 };
  enum class TestRemoteValue { Off = 0, None = 1, Max = 2, Metica = 3 };

  static void ApplyForcedNetwork(bool useMetica);
  static void SetTestRemoteValue(TestRemoteValue value);
  // configReadable: the remote values can be read (false when Firebase is unusable).
  static void OnRemoteConfigReady(bool configReadable);

  static inline bool HasForcedNetwork = false;
  static inline bool ForcedUseMetica = false;
  static inline TestRemoteValue TestValue = TestRemoteValue::Off;
  static inline bool RemoteConfigReady = false;
  static inline bool RemoteConfigReadable = false;
};

SMK_ENUM(PrimaryAdNetwork::Override, "PrimaryAdNetwork.Override", RemoteConfig, ForceMax, ForceMetica)
SMK_ENUM(PrimaryAdNetwork::TestRemoteValue, "PrimaryAdNetwork.TestRemoteValue", Off, None, Max, Metica)
