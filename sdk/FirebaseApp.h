#pragma once
// Stand-in for Firebase's app object: the dependency check and the SDK's log level.
// The check answers with the sandbox's "firebase.dependencyStatus" after
// "firebase.dependencySeconds". Journal service "Firebase".
#include <string>

#include "sdk/FirebaseTask.h"

namespace Firebase {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus s);
// Unknown names give UnavailableOther.
DependencyStatus DependencyStatusFromName(const std::string& name);

enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };

class FirebaseApp {
 public:
  static Task<DependencyStatus> CheckAndFixDependenciesAsync();
  static void SetLogLevel(LogLevel level);
  static LogLevel GetLogLevel();
  // True once a check answered Available (the other Firebase calls need it to work for real;
  // the stand-in records them either way, marked "appReady": false before).
  static bool IsReady();
};

}  // namespace Firebase
