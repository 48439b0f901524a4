#include "core/LevelProgressText.h"

#include <algorithm>

#include "core/PuppetCountManager.h"
#include "engine/core/World.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Managers::PuppetCountManager;

PuppetCountManager* LevelProgressText::CurrentCounter() {
  engine::Scene* scene = engine::World::Get().activeScene();
  if (!scene) return nullptr;
  PuppetCountManager* done = nullptr;
  for (engine::SceneObject* root : scene->GetRootObjects()) {
    if (!root->activeInHierarchy()) continue;
    for (PuppetCountManager* c : root->GetComponentsInChildren<PuppetCountManager>()) {
      if (!c->isActiveAndEnabled()) continue;
      if (!c->_hasCompleted) return c;
      done = c;
    }
  }
  return done;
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
