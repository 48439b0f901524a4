#pragma once
// Stand-in for Firebase Remote Config: defaults, fetch, activate, the fetch information and
// typed values. What the fetch brings is set by the sandbox's "remoteConfig" section (values,
// outcome, duration). Until a successful fetch is activated, values come from the defaults.
//
// Typed reads follow the service's conversions: LongValue and DoubleValue parse the value's
// text and throw ValueConversionError when it is not a number of that kind; BooleanValue takes
// "1", "true", "t", "yes", "y", "on" as true and "0", "false", "f", "no", "n", "off" and ""
// as false (any case) and throws for anything else. Journal service
// "Firebase", calls "RemoteConfig.SetDefaults", "RemoteConfig.Fetch", "RemoteConfig.Activate".
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

#include "sdk/FirebaseTask.h"

namespace Firebase::RemoteConfig {

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ValueConversionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}
  const std::string& StringValue() const { return text_; }
  int64_t LongValue() const;
  double DoubleValue() const;
  bool BooleanValue() const;
  ValueSource Source() const { return source_; }

 private:
  std::string text_;
  ValueSource source_ = ValueSource::StaticValue;
};

struct ConfigInfo {
  RemoteConfig::LastFetchStatus LastFetchStatus = RemoteConfig::LastFetchStatus::Pending;
  RemoteConfig::FetchFailureReason LastFetchFailureReason = RemoteConfig::FetchFailureReason::Invalid;
  double FetchTime = 0;         // wall-clock seconds since 1970 of the last successful fetch
  double ThrottledEndTime = 0;  // wall-clock seconds since 1970
};

using DefaultValue = std::variant<bool, int64_t, double, std::string>;

class FirebaseRemoteConfig {
 public:
  static FirebaseRemoteConfig& DefaultInstance();

  Task<Unit> SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults);
  Task<Unit> FetchAsync(double cacheExpirationSeconds);
  Task<bool> ActivateAsync();
  const ConfigInfo& Info() const { return info_; }
  ConfigValue GetValue(const std::string& key) const;
  std::map<std::string, ConfigValue> AllValues() const;

  // Back to a fresh install's state (World::Reset does this).
  void Reset();

 private:
  std::map<std::string, std::string> defaults_, fetched_, active_;
  ConfigInfo info_;
};

}  // namespace Firebase::RemoteConfig
