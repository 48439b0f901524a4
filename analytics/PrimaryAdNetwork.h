#pragma once
// The per-launch choice of the primary ad network (MAX or Metica): from the choice saved on the
// device ("SavedMaxMeticaChoice"), from the remote value "MaxMeticaRCValue", or MAX after 5 s
// without an answer; a forced network (scene setting of the Firebase manager) overrides all of
// it and saves and reports nothing. Each launch reports once which network it ran under
// ("Ads_Network").
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "sdk/SdkEvent.h"

class PrimaryAdNetwork : public engine::Behaviour {
  SMK_CLASS(PrimaryAdNetwork, engine::Behaviour)
 public:
  enum class Override { RemoteConfig = 0, ForceMax = 1, ForceMetica = 2 };
  enum class TestRemoteValue { Off = 0, None = 1, Max = 2, Metica = 3 };
  static constexpr float kTimeoutSeconds = 5;
  static constexpr const char* SavedChoiceKey = "SavedMaxMeticaChoice";
  static constexpr const char* RemoteKey = "MaxMeticaRCValue";

  // Run once at start-up, before the first scene is loaded.
  static void Bootstrap();
  static void ApplyForcedNetwork(bool useMetica);
  static void SetTestRemoteValue(TestRemoteValue value);
  // configReadable: the remote values can be read (false when Firebase is unusable).
  static void OnRemoteConfigReady(bool configReadable);

  static int SavedChoice();
  static void SetSavedChoice(int value);

  static inline bool IsResolved = false;
  static inline bool UseMetica = false;
  static inline SdkEvent<> OnResolved;

  // Whether the Metica layer can start this session (set by the ads folder's register
  // function; unset, it cannot).
  static inline bool (*MeticaCanStart)() = nullptr;

  // What the Firebase manager told (kept for readers and tests).
  static inline bool RemoteConfigReady = false;
  static inline bool RemoteConfigReadable = false;

  static void ResolveOnTimeout();
  static const char* Label(bool useMetica) { return useMetica ? "METICA" : "MAX"; }
  // "metica" / "max" (any case, trimmed) or empty.
  static std::string ParseGroup(const std::string& raw);
  static const std::string& ReportedValue();

 private:
  static void Resolve(bool useMetica, const std::string& source, bool force = false);
  static void Report(bool configReadable, const std::string& reason);
  static std::string ReadRemoteString(bool& ok);
  static bool HasServerValue(bool configReadable);
  static bool HasAnyServerValue();
};

// Waits 5 s of real time on the persistent object "PrimaryAdNetworkTimeout", then resolves.
class FirstLaunchTimeoutRunner : public engine::Behaviour {
  SMK_CLASS(FirstLaunchTimeoutRunner, engine::Behaviour)
 public:
  float elapsed = 0;
  void OnFrame() override;
};

SMK_ENUM(PrimaryAdNetwork::Override, "PrimaryAdNetwork.Override", RemoteConfig, ForceMax, ForceMetica)
SMK_ENUM(PrimaryAdNetwork::TestRemoteValue, "PrimaryAdNetwork.TestRemoteValue", Off, None, Max, Metica)
