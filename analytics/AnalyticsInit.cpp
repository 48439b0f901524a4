#include "analytics/AnalyticsInit.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "sdk/AppMetrica.h"

void AnalyticsInit::OnCreated() {
  auto* sdk = sceneObject()->GetComponent<AppMetricaComponent>();
  appMetricaKey = sdk ? sdk->ApiKey : std::string();
  if (appMetricaKey.empty())
    engine::Log::Warning("AnalyticsInit: no AppMetrica API key on this object; AppMetrica is activated without one", this);
  Io::AppMetrica::AppMetricaConfig config;
  config.ApiKey = appMetricaKey;
  config.CrashReporting = true;
  Io::AppMetrica::AppMetrica::Activate(config);
}

// The key is not a member of the table: it is read at run time and never written into a state copy.
SMK_REGISTER(AnalyticsInit, "AnalyticsInit") {}
