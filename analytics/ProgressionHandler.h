#pragma once
// The analytics entry point of gameplay code: level start, complete and fail, and the custom
// progression events. Each operation forwards to the analytics fan-out.
//
// First cut: the operations the level flow reports; they log the progression names. The
// singleton keeps itself in `Instance` and survives scene changes.
#include <string>

#include "engine/core/Component.h"

class ProgressionHandler : public engine::Behaviour {
  SMK_CLASS(ProgressionHandler, engine::Behaviour)
 public:
  static inline engine::Ref<ProgressionHandler> Instance;

  void OnCreated() override;

  void LevelStart(int levelCount);
  void LevelComplete(int levelCount);
  void LevelFail(int levelCount);
  void CustomStartProgressionEventSingleMode(int levelCount, const std::string& message);
};
