#pragma once
// The ad-break screen: while its object is active it counts 2 s and then shows the due
// interstitial through the facade and switches itself off.
#include "engine/core/Component.h"

class AdsUI : public engine::Behaviour {
  SMK_CLASS(AdsUI, engine::Behaviour)
 public:
  static constexpr float kBreakSeconds = 2.0f;
  float elapsed = 0;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
};
