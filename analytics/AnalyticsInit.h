#pragma once
// Activates AppMetrica with the API key of the SDK's component on the same object (a setting
// of the scene) and crash reporting on.
#include <string>

#include "engine/core/Component.h"

class AnalyticsInit : public engine::Behaviour {
  SMK_CLASS(AnalyticsInit, engine::Behaviour)
 public:
  std::string appMetricaKey;
  void OnCreated() override;
};
