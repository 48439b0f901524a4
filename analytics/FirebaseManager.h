#pragma once
// Starts Firebase, registers the remote-configuration defaults, fetches and activates the
// remote values once per launch and copies them into the tunables of PlayerPrefsHandler. It
// reports the timer values once per installation and tells the primary-network choice when
// the remote configuration is ready.
//
// A remote value that cannot be used (not of the parameter's type, not a whole number where
// one is expected, NaN, out of the parameter's range) leaves its tunable at the compiled-in
// default; a warning names it, once per parameter and process.
//
// Sequence per launch: dependency check -> initialise (Firebase usable) -> defaults -> fetch ->
// activate -> values copied -> network choice told. Every continuation runs on the main thread.
#include <atomic>
#include <set>
#include <string>

#include "analytics/PrimaryAdNetwork.h"
#include "engine/core/Component.h"
#include "sdk/FirebaseApp.h"
#include "sdk/FirebaseTask.h"

class FirebaseManager : public engine::Behaviour {
  SMK_CLASS(FirebaseManager, engine::Behaviour)
 public:
  Firebase::DependencyStatus _dependencyStatus = Firebase::DependencyStatus::UnavailableOther;
  PrimaryAdNetwork::Override adNetworkOverride = PrimaryAdNetwork::Override::RemoteConfig;
  PrimaryAdNetwork::TestRemoteValue testRemoteValue = PrimaryAdNetwork::TestRemoteValue::Off;  // debug builds only
  float testRemoteConfigDelay = 0;                                                             // debug builds only

  // Firebase Analytics may be used. Read from native threads by the revenue reports.
  static inline std::atomic<bool> _firebaseInitialized{false};
  static bool IsFirebaseInitialized() { return _firebaseInitialized; }
  static void PrintStatus(const std::string& message);
  static bool IsDebugBuild();

  // Called by AnalyticsManager when it is created.
  void OnFireBase();

  // Remote-config steps, public for tests.
  void InitializeFirebase();
  void FetchDataAsync();
  void CopyRemoteValues();
  static void SendInitialTimerReport();
  static void SendDefaultTimerReport();
  // Parameters already warned about in this process.
  static inline std::set<std::string> reportedBadValues;

 private:
  void FetchComplete(const Firebase::Task<Firebase::Unit>& task);
};
