#pragma once
// The Metica layer's log: "[Metica] " + message. Info only while Enabled; warnings and errors always.
#include <string>

#include "engine/core/Log.h"

namespace MeticaIntegration {

struct MeticaAdsLog {
  static inline bool Enabled = true;
  static void Log(const std::string& m) {
    if (Enabled) engine::Log::Info("[Metica] " + m);
  }
  static void LogWarning(const std::string& m) { engine::Log::Warning("[Metica] " + m); }
  static void LogError(const std::string& m) { engine::Log::Error("[Metica] " + m); }
};

}  // namespace MeticaIntegration
