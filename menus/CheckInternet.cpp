/*
 * Polls reachability in a routine that runs only while the network is found, and raises or lowers
 * the cover panel. The routine ends at the first failed check, and Retry starts a new one.
 * FirstEvent runs beside it as a delayed call, and both write currentConnection, which decides
 * whether a later loss is reported. Every check goes through IsReachable, where a forced offline
 * window comes before the device's own state.
 */
#include "menus/CheckInternet.h"

#include "analytics/ProgressionHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/routines/Invoke.h"
#include "sdk/Sandbox.h"

namespace Torvik::Smackaroo::Scripts::Managers {

namespace {

// The sandbox's forced offline time, checked once per launch (null section: none).
struct ForcedOffline {
  bool offline = false;
  double from = 0;
  double length = -1;  // negative: for the rest of the run
};

// One bad value drops the whole section, including members already read, so a half-valid window is
// never applied. Unknown members only log a warning.
ForcedOffline ReadForced() {
  ForcedOffline f;
  const nlohmann::json& s = Sandbox::Section("connectivity");
  if (s.is_null()) return f;
  auto refuse = [](const std::string& why) {
    engine::Log::Error("Sandbox: the connectivity section is refused: " + why + "; the device's own network state is used");
    return ForcedOffline{};
  };
  if (!s.is_object()) return refuse("\"connectivity\" must be an object");
  for (auto& [key, value] : s.items()) {
    if (key == "offline") {
      if (!value.is_boolean()) return refuse("\"connectivity.offline\" must be true or false");
      f.offline = value.get<bool>();
    } else if (key == "fromSeconds" || key == "forSeconds") {
      // is_number() has to come first, since get<double>() throws on a string or an object.
      if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 86400)
        return refuse("\"connectivity." + key + "\" must be a number from 0 to 86400");
      (key == "fromSeconds" ? f.from : f.length) = value.get<double>();
    } else {
      engine::Log::Warning("Sandbox: unknown member \"connectivity." + key + "\" is ignored");
    }
  }
  return f;
}

}  // namespace

bool CheckInternet::IsReachable() {
  const ForcedOffline f = ReadForced();
  if (f.offline) {
    const double now = engine::Time::realtimeSinceStartup;
    // The window includes its start but not its end: from 30 for 20 is offline at 30 and reachable
    // again at 50, if the device is. With length left at -1 it stays offline from 30 on.
    if (now >= f.from && (f.length < 0 || now < f.from + f.length)) return false;
  }
  return DeviceReachability ? DeviceReachability() : engine::IsNetworkReachable();
}

void CheckInternet::OnCreated() { engine::World::Get().KeepAcrossLoads(sceneObject()->transform()->root()->sceneObject()); }

void CheckInternet::OnFirstFrame() {
  engine::StartRoutine(this, CheckInternetConnection());
  // The method is named by a string, so a rename must also change this line and the registration
  // below.
  engine::Invoke(this, "FirstEvent", 5.0f);
}

void CheckInternet::FirstEvent() {
  if (IsReachable()) {
    if (ProgressionHandler::Instance) ProgressionHandler::Instance->InternetInStartEvent();
    currentConnection = InternetConnection::Connected;
  } else {
    if (ProgressionHandler::Instance) ProgressionHandler::Instance->NoInternetInStartEvent();
    currentConnection = InternetConnection::NotConnected;
  }
}

// The wait comes before the check: 5 s at first by default, 10 s after each success and 0.1 s
// after Retry().
engine::Routine CheckInternet::CheckInternetConnection() {
  _running = true;
  for (;;) {
    co_await engine::WaitForSecondsRealtime(_waitTime);
    if (!IsReachable()) break;
    if (panelToShow) panelToShow->SetActive(false);
    _waitTime = 10;
    if (currentConnection == InternetConnection::NotConnected) {
      currentConnection = InternetConnection::Connected;
      _retryClicked = false;
    }
  }
  if (panelToShow) panelToShow->SetActive(true);
  _running = false;
  // Reports only the change from connected to not connected. A failed Retry() finds NotConnected
  // already set, so it shows the cover again without a second event.
  if (currentConnection == InternetConnection::Connected) {
    currentConnection = InternetConnection::NotConnected;
    if (ProgressionHandler::Instance) ProgressionHandler::Instance->NoInternetInGameEvent();
  }
  _retryClicked = false;
}

// Does nothing while a routine is running, so two loops never poll side by side.
void CheckInternet::Retry() {
  if (_running) return;
  _retryClicked = true;
  _waitTime = 0.1f;
  engine::StartRoutine(this, CheckInternetConnection());
}

}  // namespace Torvik::Smackaroo::Scripts::Managers

using Torvik::Smackaroo::Scripts::Managers::CheckInternet;
SMK_REGISTER(CheckInternet, "Torvik.Smackaroo.Scripts.Managers.CheckInternet") {
  SMK_FIELD(panelToShow);
  SMK_FIELD(currentConnection);
  SMK_FIELD(_waitTime);
  SMK_FIELD(_retryClicked);
  SMK_FIELD(_running);
  SMK_METHOD(Retry);
  SMK_METHOD(FirstEvent);
}
