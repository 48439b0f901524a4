/*
 * Settles once per launch which network leads, then reports it. Bootstrap resolves at once from a
 * saved group; without one it starts a timer that races the remote configuration, and whichever
 * calls Resolve first fixes the session. The remote answer can still save a group after that,
 * which then takes effect at the next launch. A launch with a saved group is reported when the
 * remote configuration is handled, not at Bootstrap. The file-level state g carries what these
 * steps tell each other.
 */
#include "analytics/PrimaryAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "analytics/AppmetricaAnalytics.h"
#include "analytics/FirebaseManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/FirebaseRemoteConfig.h"

namespace {
// Facts about the current session, replaced as a whole on reset. sessionAssigned means the network
// came from a saved or remote group, not from a fallback, and decides which form of report is
// sent.
struct State {
  bool remoteConfigHandled = false, sessionAssigned = false, testRemoteUsed = false, forced = false;
  std::string reportedValue;  // empty: none
  bool hasTest = false;
  std::string testRemoteRaw;
};
State g;
bool g_hooked = false;

// Called from each entry point that may be the first to run; the flag keeps the hook from being
// added twice.
void HookReset() {
  if (g_hooked) return;
  g_hooked = true;
  engine::World::Get().AddResetHook([] {
    g = State{};
    PrimaryAdNetwork::IsResolved = PrimaryAdNetwork::UseMetica = false;
    PrimaryAdNetwork::OnResolved.Clear();
    PrimaryAdNetwork::RemoteConfigReady = PrimaryAdNetwork::RemoteConfigReadable = false;
  });
}

std::string Fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}
// Without Firebase the property is dropped here, which is why Report sets it again when called a
// second time.
void SetUserProperty(const std::string& value) {
  if (FirebaseManager::IsFirebaseInitialized()) Firebase::Analytics::FirebaseAnalytics::SetUserProperty("Ads_Network", value);
}
}  // namespace

int PrimaryAdNetwork::SavedChoice() { return engine::Store::GetInt(SavedChoiceKey, -1); }
void PrimaryAdNetwork::SetSavedChoice(int value) { engine::Store::SetInt(SavedChoiceKey, value); }
const std::string& PrimaryAdNetwork::ReportedValue() { return g.reportedValue; }

std::string PrimaryAdNetwork::ParseGroup(const std::string& raw) {
  auto b = raw.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = raw.find_last_not_of(" \t\r\n");
  std::string t = raw.substr(b, e - b + 1);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // non-ASCII bytes can give as plain char.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  return t == "metica" || t == "max" ? t : std::string();
}

void PrimaryAdNetwork::Bootstrap() {
  HookReset();
  // Clears the forced flag and the test value too, so ApplyForcedNetwork and SetTestRemoteValue
  // must come after Bootstrap to have an effect.
  g = State{};
  IsResolved = UseMetica = false;
  int saved = SavedChoice();
  // 1 is Metica, any other value from 0 up is MAX, and -1 means nothing was saved.
  if (saved >= 0) {
    engine::Log::Info(std::string("[AdsNetwork] Launch: saved group found (") + SavedChoiceKey + "=" + std::to_string(saved) +
                      "), no wait for Firebase");
    g.sessionAssigned = true;
    Resolve(saved == 1, "saved choice");
    return;
  }
  engine::Log::Info("[AdsNetwork] Launch: no saved group, waiting up to 5s for Firebase");
  engine::SceneObject* o = engine::SceneObject::Create("PrimaryAdNetworkTimeout");
  o->AddComponent<FirstLaunchTimeoutRunner>();
  engine::World::Get().KeepAcrossLoads(o);
}

// The first choice stands unless force is set. Both flags are written before OnResolved fires, so
// handlers read the final network; a forced change after an earlier choice fires it again.
void PrimaryAdNetwork::Resolve(bool useMetica, const std::string& source, bool force) {
  if (IsResolved && !force) return;
  UseMetica = useMetica;
  IsResolved = true;
  engine::Log::Info(std::string("[AdsNetwork] Session network=") + Label(useMetica) + " source=" + source);
  OnResolved.Invoke();
}

void PrimaryAdNetwork::ResolveOnTimeout() {
  HookReset();
  if (IsResolved) {
    engine::Log::Info("[AdsNetwork] 5s timer ended; network was already chosen, nothing to do");
    return;
  }
  engine::Log::Info("[AdsNetwork] 5s timer ended before remote config; falling back to MAX");
  Resolve(false, "first-launch timeout");
  // sessionAssigned is still false here, so this gives "Unassigned_timeout". A remote group
  // arriving later is saved, but the session stays on MAX and no second event is sent.
  Report(false, "timeout");
}

std::string PrimaryAdNetwork::ReadRemoteString(bool& ok) {
  try {
    ok = true;
    return Firebase::RemoteConfig::FirebaseRemoteConfig::DefaultInstance().GetValue(RemoteKey).StringValue();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[AdsNetwork] Reading MaxMeticaRCValue failed: ") + e.what());
    ok = false;
    return {};
  }
}

// Tells a value fetched from the server from a registered default, which must not be saved as a
// group.
bool PrimaryAdNetwork::HasServerValue(bool readable) {
  if (!readable) return false;
  try {
    return Firebase::RemoteConfig::FirebaseRemoteConfig::DefaultInstance().GetValue(RemoteKey).Source() ==
           Firebase::RemoteConfig::ValueSource::RemoteValue;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[AdsNetwork] Source check for MaxMeticaRCValue failed: ") + e.what());
    return false;
  }
}

bool PrimaryAdNetwork::HasAnyServerValue() {
  try {
    for (const auto& [k, v] : Firebase::RemoteConfig::FirebaseRemoteConfig::DefaultInstance().AllValues())
      if (v.Source() == Firebase::RemoteConfig::ValueSource::RemoteValue) return true;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[AdsNetwork] Remote value scan failed: ") + e.what());
  }
  return false;
}

void PrimaryAdNetwork::OnRemoteConfigReady(bool readable) {
  HookReset();
  RemoteConfigReady = true;
  RemoteConfigReadable = readable;
  // A repeated call updates the two public flags above and stops here.
  if (g.remoteConfigHandled) return;
  g.remoteConfigHandled = true;
  if (g.forced) {
    engine::Log::Info("[AdsNetwork] Forced network active; RC group ignored, nothing saved or reported.");
    return;
  }
  std::string raw;
  bool ok = false;
  if (readable) raw = ReadRemoteString(ok);
  bool fromServer = HasServerValue(readable);
  if (g.hasTest) {
    engine::Log::Info("[AdsNetwork] TEST: using '" + g.testRemoteRaw + "' instead of Firebase's '" + raw +
                      "', as a server value");
    // The test text takes the full path of a server value: "max" or "metica" is also saved and so
    // decides the next launch, while "none" yields no group.
    raw = g.testRemoteRaw;
    g.testRemoteUsed = true;
    fromServer = true;
  }
  std::string group = ParseGroup(raw);
  engine::Log::Info(Fmt("[AdsNetwork] Remote config ready at %.1fs: readable=", engine::Time::realtimeSinceStartup) +
                    (readable ? "True" : "False") + " " + RemoteKey + "='" + raw + "' fromServer=" +
                    (fromServer ? "True" : "False") + " alreadyResolved=" + (IsResolved ? "True" : "False"));
  if (fromServer && !group.empty()) {
    SetSavedChoice(group == "metica" ? 1 : 0);
    engine::Store::Save();
    engine::Log::Info(std::string("[AdsNetwork] RC group=") + Label(group == "metica") +
                      " saved (applies from the next launch if this one already resolved)");
  } else {
    engine::Log::Info("[AdsNetwork] RC carried no group (raw='" + raw + "'); saved choice unchanged");
  }
  if (!IsResolved) {
    // Reads back what was just saved. A server value "Metica" stored 1, so the session resolves to
    // Metica as assigned; with nothing saved, -1 resolves to MAX as "default" and is reported as
    // unassigned.
    int saved = SavedChoice();
    g.sessionAssigned = saved >= 0;
    Resolve(saved == 1, saved >= 0 ? "remote config" : "default");
  }
  Report(readable, {});
}

void PrimaryAdNetwork::Report(bool readable, const std::string& givenReason) {
  // reportedValue doubles as the once-per-session guard.
  if (!g.reportedValue.empty()) {
    engine::Log::Info("[AdsNetwork] Already reported Ads_Network=" + g.reportedValue + " this session; no second event");
    SetUserProperty(g.reportedValue);
    return;
  }
  std::string value;
  if (g.sessionAssigned) {
    // A Metica group whose layer cannot start this session runs on MAX (AdsManager): report
    // the network that really serves the launch.
    bool metica = UseMetica && MeticaCanStart && MeticaCanStart();
    if (UseMetica && !metica) engine::Log::Warning("[AdsNetwork] Metica cannot start this session; the launch runs on MAX");
    value = Label(metica);
    AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::Extras, {"Ads_Network", value});
  } else {
    std::string reason = givenReason;
    if (reason.empty()) {
      if (g.testRemoteUsed) reason = "not_enrolled";
      else if (readable && HasAnyServerValue()) reason = HasServerValue(readable) ? "not_enrolled" : "no_key";
      else reason = "no_config";
    }
    value = "Unassigned_" + reason;
    AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::Extras, {"Ads_Network", "Unassigned", reason});
  }
  g.reportedValue = value;
  engine::Log::Info("[AdsNetwork] Reported Ads_Network=" + value);
  SetUserProperty(value);
}

void PrimaryAdNetwork::ApplyForcedNetwork(bool useMetica) {
  HookReset();
  // Makes OnRemoteConfigReady return before it saves or reports; the timer stays silent because
  // the session is already resolved.
  g.forced = true;
  engine::Log::Warning(std::string("[AdsNetwork] Forcing ") + Label(useMetica) + ". This session will not save or report.");
  if (IsResolved && UseMetica != useMetica)
    engine::Log::Warning("[AdsNetwork] The session already resolved; the forced network takes over before ads start.");
  Resolve(useMetica, "forced override", true);
}

void PrimaryAdNetwork::SetTestRemoteValue(TestRemoteValue v) {
  HookReset();
  g.hasTest = v != TestRemoteValue::Off;
  g.testRemoteRaw = v == TestRemoteValue::Metica ? "metica" : v == TestRemoteValue::Max ? "max" : v == TestRemoteValue::None ? "none" : "";
  if (g.hasTest) engine::Log::Info("[AdsNetwork] TEST: remote value will be '" + g.testRemoteRaw + "' this session");
}

void FirstLaunchTimeoutRunner::OnFrame() {
  // Unscaled time keeps the wait running while the game's time scale is 0.
  elapsed += engine::Time::unscaledDeltaTime;
  if (elapsed < PrimaryAdNetwork::kTimeoutSeconds) return;
  PrimaryAdNetwork::ResolveOnTimeout();
  // Removes the timer's object, so the timeout fires once.
  engine::Destroy(sceneObject());
}

SMK_REGISTER(PrimaryAdNetwork, "PrimaryAdNetwork") {}
SMK_REGISTER(FirstLaunchTimeoutRunner, "FirstLaunchTimeoutRunner") {}
