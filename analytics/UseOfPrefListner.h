#pragma once
// Starts the publisher bridge: reports the scenes to the publisher's library, hands it the
// waiting time after 1 s and sets its handler at creation and after 1, 2 and 3 s. Survives
// scene changes.
#include "engine/core/Component.h"

class UseOfPrefListner : public engine::Behaviour {
  SMK_CLASS(UseOfPrefListner, engine::Behaviour)
 public:
  void OnCreated() override;
  void SetHandler();
  void SetWaitTimer();
};
