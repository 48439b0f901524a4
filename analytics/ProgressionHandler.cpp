#include "analytics/ProgressionHandler.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

void ProgressionHandler::OnCreated() {
  if (Instance && Instance.get() != this) {
    sceneObject()->SetActive(false);
    engine::Destroy(sceneObject());
    return;
  }
  Instance = this;
  engine::World::Get().KeepAcrossLoads(sceneObject());
}

void ProgressionHandler::LevelStart(int levelCount) {
  engine::Log::Info("Sending Progression Event: Level_" + std::to_string(levelCount) + " (Start)");
}
void ProgressionHandler::LevelComplete(int levelCount) {
  engine::Log::Info("Sending Progression Event: Level_" + std::to_string(levelCount) + " (Complete)");
}
void ProgressionHandler::LevelFail(int levelCount) {
  engine::Log::Info("Sending Progression Event: Level_" + std::to_string(levelCount) + " (Fail)");
}
void ProgressionHandler::CustomStartProgressionEventSingleMode(int levelCount, const std::string& message) {
  engine::Log::Info("Sending Progression Event: " + message + " Level_" + std::to_string(levelCount) + " (Start)");
}

SMK_REGISTER(ProgressionHandler, "ProgressionHandler") {}
