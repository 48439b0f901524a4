// The Firebase stand-in: app, analytics and remote configuration.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/NumberText.h"
#include "engine/core/World.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/FirebaseApp.h"
#include "sdk/FirebaseRemoteConfig.h"
#include "sdk/Journal.h"
#include "sdk/Sandbox.h"

namespace Firebase {

namespace {

// Records Firebase calls in the journal and plays back the outcomes chosen in the sandbox
// settings, through tasks that a timer finishes later. Remote configuration text moves through
// three maps: defaults, fetched and active. A fetch fills the fetched map, activation copies it to
// the active one, and reads look in active before defaults, so fetched values stay invisible until
// activated. Readiness and log level sit in one process-wide state, which a world reset clears
// together with the configuration.
constexpr const char* kService = "Firebase";

struct AppState {
  bool ready = false;
  LogLevel logLevel = LogLevel::Info;
  // Survives the reset, unlike the other two fields, so the hook is registered once per process.
  bool hooked = false;
};

// The first access registers the reset hook. The flag is set beforehand, and the hook's own calls
// back into App() find it set and register nothing more.
AppState& App() {
  static AppState s;
  if (!s.hooked) {
    s.hooked = true;
    engine::World::Get().AddResetHook([] {
      App().ready = false;
      App().logLevel = LogLevel::Info;
      RemoteConfig::FirebaseRemoteConfig::DefaultInstance().Reset();
    });
  }
  return s;
}

// Indexed by the numeric value of DependencyStatus, so the order must match the enum, and the loop
// bound in DependencyStatusFromName must match the length.
const char* kStatusNames[] = {"Available",          "UnavailableDisabled",       "UnavailableInvalid",
                              "UnavailableMissing", "UnavailablePermission",     "UnavailableUpdaterequired",
                              "UnavailableUpdating", "UnavailableOther"};

double WallClockSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* DependencyStatusName(DependencyStatus s) { return kStatusNames[static_cast<int>(s)]; }

// The match is exact, including case: "available" gives UnavailableOther, and a check with that
// answer leaves the app not ready.
DependencyStatus DependencyStatusFromName(const std::string& name) {
  for (int i = 0; i < 8; ++i)
    if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
  return DependencyStatus::UnavailableOther;
}

Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
  App();
  const Sandbox::Firebase& cfg = Sandbox::Get().firebase;
  Journal::Record(kService, "CheckAndFixDependencies", "");
  Task<DependencyStatus> task;
  // Settled at the time of the call; changing the setting during the delay does not alter this
  // check's answer.
  DependencyStatus answer = DependencyStatusFromName(cfg.dependencyStatus);
  task.CompleteAfter(cfg.dependencySeconds, [answer](Task<DependencyStatus>& t) {
    // Written before the task completes, so continuations already see the new readiness. A later
    // check with another answer turns it back to false.
    App().ready = answer == DependencyStatus::Available;
    Journal::Record(kService, "DependencyStatus", DependencyStatusName(answer));
    t.Complete(answer);
  });
  return task;
}

void FirebaseApp::SetLogLevel(LogLevel level) {
  App().logLevel = level;
  Journal::Record(kService, "SetLogLevel", level == LogLevel::Verbose ? "Verbose" : level == LogLevel::Error ? "Error" : "Other");
}
LogLevel FirebaseApp::GetLogLevel() { return App().logLevel; }
bool FirebaseApp::IsReady() { return App().ready; }

// ------------------------------------------------------------------ analytics

namespace Analytics {

namespace {
// Each value keeps its own JSON type, number or string. With a repeated name the last value wins.
nlohmann::json ParametersJson(const std::vector<Parameter>& parameters) {
  nlohmann::json p = nlohmann::json::object();
  for (const Parameter& param : parameters)
    std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
  return p;
}
}  // namespace

// App() is not touched here: these calls may come from a native thread.
void FirebaseAnalytics::LogEvent(const std::string& name) { Journal::Record(kService, "LogEvent", name); }

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  Journal::Record(kService, "LogEvent", name, {{"parameters", ParametersJson(parameters)}});
}

// Wraps the pair in a one-element list so the journal row has the same shape as the list
// overload's.
void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
  LogEvent(name, std::vector<Parameter>{Parameter(parameterName, value)});
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Journal::Record(kService, "SetUserProperty", name, {{"value", value}});
}

// Only journaled: LogEvent does not consult it, so events are still recorded after a false.
void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  Journal::Record(kService, "SetAnalyticsCollectionEnabled", "", {{"enabled", enabled}});
}

}  // namespace Analytics

// ------------------------------------------------------------------ remote config

namespace RemoteConfig {

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  // Blank text has no first position and becomes empty. For "  30 ", b is 2 and e is 3, which
  // gives "30".
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Numbers are kept in their shortest text, whole numbers without a fraction ("30", not "30.0"),
// as the service's console shows them.
std::string ShortestText(double d) {
  // The engine:: prefix is required, since the bare name would call this function again. An empty
  // result falls back to the JSON writer.
  std::string text = engine::ShortestText(d);
  return !text.empty() ? text : nlohmann::json(d).dump();
}

// The text form the service keeps for a value.
std::string TextOf(const nlohmann::json& v) {
  // Returned raw because dump() would add quotation marks, and a string "30" could then no longer
  // be read by LongValue.
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_number_float()) return ShortestText(v.get<double>());
  return v.dump();
}

std::string TextOf(const DefaultValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using X = std::decay_t<decltype(x)>;
        // Without its own branch a bool would reach std::to_string and become "1"; this way
        // defaults and fetched values share the same text.
        if constexpr (std::is_same_v<X, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<X, std::string>) return x;
        else if constexpr (std::is_same_v<X, double>) return ShortestText(x);
        else return std::to_string(x);
      },
      v);
}

}  // namespace

// The whole trimmed text must be consumed: " 30 " gives 30, while "30.5" stops at the point and
// throws. Empty text and values beyond 64 bits throw too.
int64_t ConfigValue::LongValue() const {
  std::string t = Trimmed(text_);
  int64_t out = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size())
    throw ValueConversionError("\"" + text_ + "\" is not a whole number");
  return out;
}

double ConfigValue::DoubleValue() const {
  std::string t = Trimmed(text_);
  double out = 0;
  auto [p, ec] = engine::ParseNumber(t.data(), t.data() + t.size(), out);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size())
    throw ValueConversionError("\"" + text_ + "\" is not a number");
  return out;
}

// " Yes " is trimmed and lowered to "yes", so it reads as true. Empty text is false here, although
// the numeric reads throw on it; "2" throws.
bool ConfigValue::BooleanValue() const {
  std::string t = Lower(Trimmed(text_));
  for (const char* s : {"1", "true", "t", "yes", "y", "on"})
    if (t == s) return true;
  for (const char* s : {"0", "false", "f", "no", "n", "off", ""})
    if (t == s) return false;
  throw ValueConversionError("\"" + text_ + "\" is not a boolean");
}

FirebaseRemoteConfig& FirebaseRemoteConfig::DefaultInstance() {
  static FirebaseRemoteConfig instance;
  // Makes sure the reset hook exists even when remote configuration is the only part in use.
  App();
  return instance;
}

void FirebaseRemoteConfig::Reset() {
  defaults_.clear();
  fetched_.clear();
  active_.clear();
  info_ = ConfigInfo{};
}

Task<Unit> FirebaseRemoteConfig::SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults) {
  nlohmann::json args = nlohmann::json::object();
  for (const auto& [k, v] : defaults) {
    // Merges into earlier defaults: keys not named in this call stay. The values are readable at
    // once, before the returned task completes.
    defaults_[k] = TextOf(v);
    args[k] = defaults_[k];
  }
  Journal::Record(kService, "RemoteConfig.SetDefaults", "", {{"defaults", args}});
  Task<Unit> task;
  task.CompleteAfter(0.0, [](Task<Unit>& t) { t.Complete({}); });
  return task;
}

// The cache time is only journaled; it never skips or shortens a fetch.
Task<Unit> FirebaseRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
  const Sandbox::RemoteConfig& cfg = Sandbox::Get().remoteConfig;
  Journal::Record(kService, "RemoteConfig.Fetch", "", {{"cacheExpirationSeconds", cacheExpirationSeconds}});
  Task<Unit> task;
  info_.LastFetchStatus = LastFetchStatus::Pending;
  // Outcome, values and throttle time are copied because the callback runs after this call has
  // returned.
  std::string outcome = cfg.fetch;
  nlohmann::json values = cfg.values;
  double throttle = cfg.throttleSeconds;
  // The callback holds a bare pointer to this object, which must outlive the timer; the static
  // default instance does.
  task.CompleteAfter(cfg.fetchSeconds, [this, outcome, values, throttle](Task<Unit>& t) {
    Journal::Record(kService, "RemoteConfig.FetchResult", outcome);
    if (outcome == "success") {
      // Replaces rather than merges, so keys absent from the new values disappear. The other
      // outcomes leave the previous fetch in place, ready to activate.
      fetched_.clear();
      for (auto it = values.begin(); it != values.end(); ++it) fetched_[it.key()] = TextOf(it.value());
      info_.LastFetchStatus = LastFetchStatus::Success;
      info_.FetchTime = WallClockSeconds();
      t.Complete({});
    } else if (outcome == "throttled" || outcome == "error") {
      info_.LastFetchStatus = LastFetchStatus::Failure;
      info_.LastFetchFailureReason = outcome == "throttled" ? FetchFailureReason::Throttled : FetchFailureReason::Error;
      // A throttle of 60 puts the end time 60 seconds after this result, not after the request. A
      // plain error leaves the earlier end time unchanged.
      if (outcome == "throttled") info_.ThrottledEndTime = WallClockSeconds() + throttle;
      t.Fault("fetch failed");
    } else if (outcome == "faulted") {
      info_.LastFetchStatus = LastFetchStatus::Failure;
      info_.LastFetchFailureReason = FetchFailureReason::Error;
      t.Fault("the fetch task failed");
    } else if (outcome == "canceled") {
      info_.LastFetchStatus = LastFetchStatus::Failure;
      info_.LastFetchFailureReason = FetchFailureReason::Error;
      t.Cancel();
    } else {  // "pending"
      // Any unrecognised outcome also lands here. The task runs to completion although nothing was
      // fetched, so callers must check LastFetchStatus as well as the task.
      info_.LastFetchStatus = LastFetchStatus::Pending;
      t.Complete({});
    }
  });
  return task;
}

Task<bool> FirebaseRemoteConfig::ActivateAsync() {
  Journal::Record(kService, "RemoteConfig.Activate", "");
  Task<bool> task;
  task.CompleteAfter(Sandbox::Get().remoteConfig.activateSeconds, [this](Task<bool>& t) {
    // Must be compared before the copy. Activating twice without a new fetch in between gives
    // false the second time. Both steps run when the delay ends, so a fetch finishing meanwhile is
    // included.
    bool changed = active_ != fetched_;
    active_ = fetched_;
    t.Complete(changed);
  });
  return task;
}

ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
  // Presence decides, not content: an active empty string still hides a default of "5".
  if (auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second, ValueSource::RemoteValue);
  if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(it->second, ValueSource::DefaultValue);
  // An unknown key reads as an empty string or false, but as a number it throws.
  return ConfigValue("", ValueSource::StaticValue);
}

std::map<std::string, ConfigValue> FirebaseRemoteConfig::AllValues() const {
  std::map<std::string, ConfigValue> out;
  // Defaults go in first so that active values overwrite them: defaults a=1, b=2 with active b=3
  // give a=1 as DefaultValue and b=3 as RemoteValue.
  for (const auto& [k, v] : defaults_) out[k] = ConfigValue(v, ValueSource::DefaultValue);
  for (const auto& [k, v] : active_) out[k] = ConfigValue(v, ValueSource::RemoteValue);
  return out;
}

}  // namespace RemoteConfig

}  // namespace Firebase
