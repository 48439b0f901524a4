/*
 * Starts Firebase, fetches the remote configuration and copies its values into the game's
 * tunables. Control runs as a chain of main-thread callbacks: OnFireBase checks the dependencies,
 * InitializeFirebase raises the ready flag and sets defaults, FetchDataAsync fetches, and
 * FetchComplete either activates and copies the values or leaves the tunables alone. The readers
 * check a value before storing it, so a refused entry leaves the old one in place. The outcome is
 * passed on to PrimaryAdNetwork::OnRemoteConfigReady.
 */
#include "analytics/FirebaseManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "analytics/AnalyticsManager.h"
#include "analytics/AppmetricaAnalytics.h"
#include "analytics/InvariantNumber.h"
#include "analytics/LevelRevenueEvent.h"
#include "core/PlayerPrefsHandler.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/Timers.h"
#include "engine/store/Store.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/FirebaseRemoteConfig.h"
#include "sdk/GameAnalytics.h"

using Firebase::DependencyStatus;
using Firebase::Task;
using Firebase::Unit;
using Firebase::Analytics::FirebaseAnalytics;
using Firebase::RemoteConfig::FirebaseRemoteConfig;
using Firebase::RemoteConfig::LastFetchStatus;
using GameAnalyticsSDK::GameAnalytics;
using Torvik::Smackaroo::Scripts::Helpers::PlayerPrefsHandler;
using Torvik::Smackaroo::Scripts::Helpers::PrefsData;
using P = PlayerPrefsHandler;

namespace {

std::string Seconds1() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", engine::Time::realtimeSinceStartup);
  return buf;
}

std::string WallClockText(double secondsSince1970) {
  std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Registers the callback once per process, however often it is asked. The callback puts static
// state back when the world is reset, so Firebase counts as not ready and bad values can be
// reported again.
void ResetHook() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::World::Get().AddResetHook([] {
    FirebaseManager::_firebaseInitialized = false;
    FirebaseManager::reportedBadValues.clear();
  });
}

void Bad(const std::string& key, const std::string& text, const std::string& why, const std::string& kept) {
  // The second member is false for a key already in the set, so each key is warned about once
  // until a world reset, even if it is read again.
  if (!FirebaseManager::reportedBadValues.insert(key).second) return;
  engine::Log::Warning("Remote config: \"" + key + "\" = \"" + text + "\" " + why + "; keeping " + kept);
}

void ReadBool(const std::string& key, bool& out) {
  auto v = FirebaseRemoteConfig::DefaultInstance().GetValue(key);
  try {
    // If the conversion throws, the assignment never happens and out keeps its earlier value,
    // which the warning then prints.
    out = v.BooleanValue();
  } catch (const std::exception&) {
    Bad(key, v.StringValue(), "is not true or false", InvariantNumber::ToText(out));
  }
}

// A whole number within [lo, hi]; stored into a double or a 64-bit tunable.
template <class T>
void ReadWhole(const std::string& key, T& out, int64_t lo, int64_t hi) {
  auto v = FirebaseRemoteConfig::DefaultInstance().GetValue(key);
  std::string kept = InvariantNumber::ToText(static_cast<double>(out));
  int64_t n = 0;
  try {
    n = v.LongValue();
  } catch (const std::exception&) {
    Bad(key, v.StringValue(), "is not a whole number", kept);
    return;
  }
  // Both limits are themselves allowed. With 0 and 86400, the value 86400 passes, while -1 and
  // 86401 leave out unchanged.
  if (n < lo || n > hi) {
    Bad(key, v.StringValue(), "is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")", kept);
    return;
  }
  out = static_cast<T>(n);
}

void ReadPositiveDouble(const std::string& key, double& out, double hi) {
  auto v = FirebaseRemoteConfig::DefaultInstance().GetValue(key);
  std::string kept = InvariantNumber::ToText(out);
  double d = 0;
  try {
    d = v.DoubleValue();
  } catch (const std::exception&) {
    Bad(key, v.StringValue(), "is not a number", kept);
    return;
  }
  // The isfinite test is needed for NaN, which fails both comparisons and would otherwise be
  // stored. Zero is refused too: with a revenue target of 0, CheckTheRevenue would send an event
  // for each impression.
  if (!std::isfinite(d) || d <= 0 || d > hi) {
    Bad(key, v.StringValue(), "is out of range (above 0, at most " + InvariantNumber::ToText(hi) + ")", kept);
    return;
  }
  out = d;
}

constexpr int64_t kMaxSeconds = 24 * 3600;
constexpr int64_t kMaxForce = 1000000;
// The largest 32-bit int, so accepted impression counts survive the cast to int in
// FirebaseCustomEvent.
constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

// Sends one report to AppMetrica, then GameAnalytics, then Firebase, until the values are
// reported once (`done`: the fetched values; a report of the defaults leaves them to be reported
// once a later fetch succeeds).
void SendTimerReport(const std::string (&values)[4], const std::string (&events)[4], bool done) {
  // Set once fetched values have been reported, and kept in the store; from then on neither
  // fetched nor default values are reported again.
  if (engine::Store::GetInt(P::TimerReportKey, 0) == 1) return;
  static const char* names[] = {"adTimer", "firstAdTimer", "matureLevels", "dropDownMenu"};
  for (int i = 0; i < 4; ++i) AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::Extras, {names[i], values[i]});
  for (const std::string& e : events) GameAnalytics::NewDesignEvent(e);
  for (const std::string& e : events) FirebaseAnalytics::LogEvent(e);
  if (!done) return;
  engine::Store::SetInt(P::TimerReportKey, 1);
  engine::Store::Save();
}

}  // namespace

void FirebaseManager::PrintStatus(const std::string& message) { AnalyticsManager::ShowLogs(message); }

bool FirebaseManager::IsDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void FirebaseManager::OnFireBase() {
  ResetHook();
  // A forced network is applied before the first asynchronous step, so it doesn't wait for
  // Firebase or the fetch. With RemoteConfig selected nothing is forced; otherwise the argument is
  // true just for ForceMetica.
  if (adNetworkOverride != PrimaryAdNetwork::Override::RemoteConfig)
    PrimaryAdNetwork::ApplyForcedNetwork(adNetworkOverride == PrimaryAdNetwork::Override::ForceMetica);
  // A release build passes Off whatever the scene has set, so a test value left in the scene has
  // no effect there.
  PrimaryAdNetwork::SetTestRemoteValue(IsDebugBuild() ? testRemoteValue : PrimaryAdNetwork::TestRemoteValue::Off);
  engine::Log::Info("[AdsNetwork] Firebase: starting at " + Seconds1() + "s");
  engine::Ref<FirebaseManager> self = this;
  Firebase::FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([self](Task<DependencyStatus> task) {
    if (!self) return;
    DependencyStatus status = task.Result();
    self->_dependencyStatus = status;
    if (status != DependencyStatus::Available) {
      std::string name = Firebase::DependencyStatusName(status);
      engine::Log::Error("Could not resolve all Firebase dependencies: " + name);
      engine::Log::Info("[AdsNetwork] Firebase: dependencies FAILED (" + name + ") at " + Seconds1() + "s");
      // Ends the chain with false: InitializeFirebase isn't reached, so no defaults are set and no
      // fetch is made.
      PrimaryAdNetwork::OnRemoteConfigReady(false);
      return;
    }
    engine::Log::Info("[AdsNetwork] Firebase: dependencies OK at " + Seconds1() + "s");
    self->InitializeFirebase();
  });
}

void FirebaseManager::InitializeFirebase() {
  ResetHook();
  FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
  FirebaseAnalytics::SetUserProperty("sign_up_method", "Google");
  // From here FirebaseReady in AnalyticsManager lets guarded events through. The flag goes up
  // before SendPending, so code run from there already sees Firebase as ready, and it doesn't wait
  // for the remote configuration.
  _firebaseInitialized = true;
  LevelRevenueEvent::SendPending();
  Firebase::FirebaseApp::SetLogLevel(AnalyticsManager::AreLogsEnabled() ? Firebase::LogLevel::Verbose
                                                                       : Firebase::LogLevel::Error);
  // GetValue falls back on these for a key that the activated configuration lacks. The type
  // written for an entry picks the kind of DefaultValue, hence int64_t{0} and not a bare 0.
  std::map<std::string, Firebase::RemoteConfig::DefaultValue> defaults{
      {P::InterstitialTimerString, P::DefaultInterTimer},
      {P::FirstInterTimeString, P::DefaultFirstInterTimer},
      {P::PunchForceString, 50.0},
      {P::DeathForceString, 200.0},
      {P::ZeridiCampaignTargetRev, static_cast<double>(0.1f)},
      {P::ShakePunchString, true},
      {P::DropDownMenu, P::DefaultDropDownMenu},
      {P::NextBtnOnLevelComplete, P::DefaultNextBtn},
      {P::ShowAgePanel, P::DefaultAgePanel},
      {P::LevelSequenceString, int64_t{0}},
      {P::SettingAlertLevel, int64_t{50}},
      {P::MatureLevels, P::DefaultMatureLevels},
      {P::PunchUnlockOffsetString, int64_t{120}},
      {P::zeridi_inter_imp_count, int64_t{5}},
      {P::zeridi_ad_imp_count, int64_t{15}},
      {P::level_rev_level_count, int64_t{100}},
      {"MaxMeticaRCValue", std::string("none")},
  };
  engine::Ref<FirebaseManager> self = this;
  FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(defaults).ContinueWithOnMainThread([self](Task<Unit>) {
    if (!self) return;
    // Applies in debug builds with a positive delay. While it runs, Firebase is already marked
    // ready and the tunables keep their earlier values.
    if (IsDebugBuild() && self->testRemoteConfigDelay > 0) {
      engine::Log::Info("[AdsNetwork] Firebase: TEST delaying the Remote Config fetch by " +
                        InvariantNumber::ToText(self->testRemoteConfigDelay) + "s");
      engine::Timers::After(self.get(), self->testRemoteConfigDelay, [self] {
        if (self) self->FetchDataAsync();
      });
      return;
    }
    self->FetchDataAsync();
  });
}

void FirebaseManager::FetchDataAsync() {
  PrintStatus("Fetching data...");
  engine::Ref<FirebaseManager> self = this;
  // Zero is the allowed age of cached values, so the call asks the server instead of reusing a
  // recent fetch.
  FirebaseRemoteConfig::DefaultInstance().FetchAsync(0).ContinueWithOnMainThread([self](Task<Unit> task) {
    if (self) self->FetchComplete(task);
  });
}

void FirebaseManager::FetchComplete(const Task<Unit>& task) {
  // The task state decides just the messages and the default timer report; the switch below picks
  // the next step from the SDK's own status. A cancelled fetch sends no default report.
  if (task.IsCanceled()) {
    PrintStatus("Fetch canceled.");
  } else if (task.IsFaulted()) {
    SendDefaultTimerReport();
    PrintStatus("Fetch encountered an error.");
  } else {
    PrintStatus("Fetch completed successfully!");
  }
  const auto& info = FirebaseRemoteConfig::DefaultInstance().Info();
  // Indexed by the enum's numeric value, so the order has to follow LastFetchStatus.
  static const char* statusNames[] = {"Success", "Failure", "Pending"};
  engine::Log::Info(std::string("[AdsNetwork] Firebase: fetch finished with ") +
                    statusNames[static_cast<int>(info.LastFetchStatus)] + " at " + Seconds1() + "s");
  switch (info.LastFetchStatus) {
    case LastFetchStatus::Success: {
      engine::Ref<FirebaseManager> self = this;
      // Fetched values aren't visible to GetValue until they are activated, so the copy waits for
      // this callback.
      FirebaseRemoteConfig::DefaultInstance().ActivateAsync().ContinueWithOnMainThread([self](Task<bool>) {
        if (!self) return;
        PrintStatus("Remote data loaded and ready (last fetch time " +
                    WallClockText(FirebaseRemoteConfig::DefaultInstance().Info().FetchTime) + ").");
        // Has to come before OnRemoteConfigReady, so that the tunables are up to date when
        // PrimaryAdNetwork is told.
        self->CopyRemoteValues();
        PrimaryAdNetwork::OnRemoteConfigReady(true);
      });
      break;
    }
    case LastFetchStatus::Failure:
      if (info.LastFetchFailureReason == Firebase::RemoteConfig::FetchFailureReason::Throttled)
        PrintStatus("Fetch throttled until " + WallClockText(info.ThrottledEndTime));
      else if (info.LastFetchFailureReason == Firebase::RemoteConfig::FetchFailureReason::Error)
        PrintStatus("Fetch failed for unknown reason");
      // A failed fetch passes true as well, but without a copy, so the tunables keep the values
      // they had.
      PrimaryAdNetwork::OnRemoteConfigReady(true);
      break;
    case LastFetchStatus::Pending:
      PrintStatus("Latest Fetch call still pending.");
      PrimaryAdNetwork::OnRemoteConfigReady(true);
      break;
  }
}

void FirebaseManager::CopyRemoteValues() {
  ResetHook();
  ReadBool(P::DropDownMenu, P::IsToIncludeDropDownMenu);
  ReadBool(P::NextBtnOnLevelComplete, P::IsToShowNextButtonOnLevelComplete);
  ReadBool(P::ShowAgePanel, P::IsToShowAgePane);
  ReadPositiveDouble(P::ZeridiCampaignTargetRev, P::ZeridiTargetRev, 1000.0);
  ReadWhole(P::InterstitialTimerString, P::TimerAmount, 0, kMaxSeconds);
  ReadWhole(P::FirstInterTimeString, P::FirstInterTimer, 0, kMaxSeconds);
  ReadWhole(P::PunchForceString, P::PunchForceNormal, 0, kMaxForce);
  ReadWhole(P::DeathForceString, P::PunchForceAfterDeath, 0, kMaxForce);
  ReadBool(P::ShakePunchString, P::ToShakePunch);
  ReadBool(P::MatureLevels, P::IsToIncludeMatureLevels);
  ReadWhole(P::LevelSequenceString, P::FetchedDataForLevelSequence, 0, kMaxCount);
  ReadWhole(P::SettingAlertLevel, P::FetchedDataSettingAlertLevel, 0, kMaxCount);
  ReadWhole(P::PunchUnlockOffsetString, P::PunchUnlockOffset, 0, kMaxCount);
  // The lower limit of 1 means that a batch holds at least one impression; 1 itself sends an event
  // for each impression.
  ReadWhole(P::zeridi_inter_imp_count, P::InterRewardedImpressionCount, 1, kMaxCount);
  ReadWhole(P::zeridi_ad_imp_count, P::AllImpressionCount, 1, kMaxCount);
  ReadWhole(P::level_rev_level_count, P::LevelRevLevelCount, -kMaxCount, kMaxCount);
  // While IsAlreadyDataFetched stays 1, later fetches still change IsToIncludeMatureLevels but
  // leave IsMatureLevels alone. The block has to follow the ReadBool calls, or it would take the
  // setting from before the fetch.
  if (PrefsData::IsAlreadyDataFetched != 1) {
    PrefsData::IsAlreadyDataFetched = 1;
    PrefsData::IsMatureLevels = P::IsToIncludeMatureLevels ? 1 : 0;
  }
  SendInitialTimerReport();
}

void FirebaseManager::SendInitialTimerReport() {
  std::string timer = InvariantNumber::ToText(P::TimerAmount), first = InvariantNumber::ToText(P::FirstInterTimer);
  std::string mature = InvariantNumber::ToText(P::IsToIncludeMatureLevels);
  std::string drop = InvariantNumber::ToText(P::IsToIncludeDropDownMenu);
  SendTimerReport({timer + "_sec_timer", first + "_sec_timer", mature, drop},
                  {"adTimer" + timer + "_sec_timer", "firstAdTimer_" + first + "_sec_timer", "matureLevels_" + mature,
                   "dropDownMenu_" + drop},
                  true);
}

void FirebaseManager::SendDefaultTimerReport() {
  // Built from the Default constants and marked with "default" in each text, which keeps these
  // reports apart from fetched ones. The false at the end lets a later failed fetch send them
  // again until fetched values have been reported.
  std::string timer = InvariantNumber::ToText(P::DefaultInterTimer);
  std::string first = InvariantNumber::ToText(P::DefaultFirstInterTimer);
  std::string mature = InvariantNumber::ToText(P::DefaultMatureLevels);
  std::string drop = InvariantNumber::ToText(P::DefaultDropDownMenu);
  SendTimerReport({"default_" + timer + "_sec_timer", "default_" + first + "_sec_timer", "default_" + mature,
                   "default_" + drop},
                  {"adTimer_default_" + timer + "_sec_timer", "firstAdTimer_default_" + first + "_sec_timer",
                   "matureLevels_default_" + mature, "dropDownMenu_default_" + drop},
                  false);
}

SMK_REGISTER(FirebaseManager, "FirebaseManager") {
  SMK_FIELD(adNetworkOverride);
  SMK_FIELD(testRemoteValue);
  SMK_FIELD(testRemoteConfigDelay);
}
