/*
 * Loads the sandbox settings, opens the event journal, starts the ad side, and closes the journal
 * at the end.
 */
#include "app/Services.h"

#include "analytics/PrimaryAdNetwork.h"
#include "ads/metica/MeticaAdsRunner.h"
#include "engine/platform/AppState.h"
#include "sdk/AdSandbox.h"
#include "sdk/GoogleMobileAds.h"
#include "sdk/Journal.h"
#include "sdk/Sandbox.h"

namespace smackaroo {

void OpenServices(const std::string& dataDir) {
  Sandbox::Load(dataDir);
  // The limit comes from the sandbox just loaded, and is set before the journal opens.
  Journal::SetMaxBytes(Sandbox::Get().journal.maxBytes);
  Journal::Open(dataDir);
}

void StartAdServices() {
  // The ad SDK's app-state notifier hears the window's background/foreground changes.
  static bool listening = false;
  // A repeated call adds no second listener, though both bootstraps run again.
  if (!listening) {
    listening = true;
    engine::AppState::Listen([](bool foreground) { GoogleMobileAds::Api::FeedAppState(foreground); });
  }
  MeticaIntegration::MeticaAdsRunner::Bootstrap();
  PrimaryAdNetwork::Bootstrap();
}

void CloseServices() {
  AdSandbox::FlushServiceThread();
  Journal::Close();
}

}  // namespace smackaroo
