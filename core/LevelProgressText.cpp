#include "core/LevelProgressText.h"

#include <algorithm>

#include "core/LevelComponent.h"
#include "core/LevelsManager.h"
#include "core/PuppetCountManager.h"
#include "engine/core/World.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Managers::PuppetCountManager;

PuppetCountManager* LevelProgressText::CurrentCounter() {
  // The level flow knows the level being played; its counter sits on the level's root. Both are
  // kept while they live, so no frame walks the scene (only the first one after a scene load).
  static engine::Ref<Managers::LevelsManager> flow;
  Managers::LevelsManager* levels = flow.get();
  if (!levels) {
    engine::Scene* scene = engine::World::Get().activeScene();
    if (!scene) return nullptr;
    for (engine::SceneObject* root : scene->GetRootObjects())
      if ((levels = root->GetComponentInChildren<Managers::LevelsManager>(true))) break;
    flow = levels;
    if (!levels) return nullptr;
  }
  Components::LevelComponent* level = levels->curLevel.get();
  if (!level) return nullptr;
  PuppetCountManager* c = level->GetComponent<PuppetCountManager>();
  if (!c) c = level->sceneObject()->GetComponentInChildren<PuppetCountManager>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

void LevelProgressText::OnFrame() {
  engine::Text* text = progressText ? progressText.get() : GetComponent<engine::Text>();
  if (!text) return;
  PuppetCountManager* counter = CurrentCounter();
  std::string shown;
  if (counter && counter->totalPuppetsInThisLevel > 0) {
    const int down = std::clamp(counter->_puppetsKilled, 0, counter->totalPuppetsInThisLevel);
    shown = std::to_string(down) + " / " + std::to_string(counter->totalPuppetsInThisLevel);
  }
  if (shown != _shown) {
    _shown = shown;
    text->SetText(shown);
  }
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::LevelProgressText;
SMK_REGISTER(LevelProgressText, "Torvik.Smackaroo.Scripts.Ui.LevelProgressText") { SMK_FIELD(progressText); }
