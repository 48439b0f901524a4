#pragma once
// Stand-in for Firebase Analytics: events with and without parameters, user properties and
// the collection switch. Every call is a journal row of service "Firebase"
// ("LogEvent" named after the event, args {"parameters": {...}} when there are any).
// Callable from any thread (revenue reports arrive on native threads).
#include <string>
#include <variant>
#include <vector>

namespace Firebase::Analytics {

struct Parameter {
  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
  Parameter(std::string n, long v) : name(std::move(n)), value(static_cast<long long>(v)) {}
  Parameter(std::string n, long long v) : name(std::move(n)), value(v) {}
  std::string name;
  std::variant<std::string, double, long long> value;
};

class FirebaseAnalytics {
 public:
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  static void LogEvent(const std::string& name, const std::string& parameterName, double value);
  static void SetUserProperty(const std::string& name, const std::string& value);
  static void SetAnalyticsCollectionEnabled(bool enabled);
};

}  // namespace Firebase::Analytics
