#pragma once
// Covers the screen while the device is offline. A check every 10 s of real time while online
// (the first 5 s after start); once offline the cover stays until Retry() finds the network
// again. Start-up is reported once, 5 s after start, as online or offline. Its object survives
// scene changes.
//
// Reachability is the platform's flag (engine::IsNetworkReachable: no request is sent, nothing
// waits). The sandbox file's "connectivity" section can force the device offline for a while
// (docs/sandbox.md): {"offline": true, "fromSeconds": 30, "forSeconds": 20}.
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"

namespace Torvik::Smackaroo::Scripts::Managers {

class CheckInternet : public engine::Behaviour {
  SMK_CLASS(CheckInternet, engine::Behaviour)
 public:
  enum class InternetConnection { Connected = 0, NotConnected = 1 };

  engine::Ref<engine::SceneObject> panelToShow;
  InternetConnection currentConnection = InternetConnection::Connected;
  float _waitTime = 5;
  bool _retryClicked = false;
  bool _running = false;

  void OnCreated() override;
  void OnFirstFrame() override;

  void Retry();
  void FirstEvent();
  engine::Routine CheckInternetConnection();

  // The platform's reachability flag, unless the sandbox forces the device offline now.
  static bool IsReachable();
  // Where the platform's flag comes from (tests replace it; empty: the engine's).
  static inline std::function<bool()> DeviceReachability;
  bool IsCoverShown() const { return panelToShow && panelToShow->activeSelf(); }
};

SMK_ENUM(CheckInternet::InternetConnection, "Torvik.Smackaroo.Scripts.Managers.CheckInternet.InternetConnection",
         Connected, NotConnected)

}  // namespace Torvik::Smackaroo::Scripts::Managers
