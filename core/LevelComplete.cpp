/*
 * Runs the panel from level end to the next-button press. ShowLevelComplete fills in the figure
 * and raises the panel; a click goes through OnNextButtonClick to HideLevelCompleteUi, which hands
 * control back to the level flow with GameActionEvent.
 */
#include "core/LevelComplete.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "core/LevelCompleteBanner.h"
#include "core/LevelFlowEvents.h"
#include "core/LevelProgressText.h"
#include "core/PuppetCountManager.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Managers::GameEvents;

void LevelComplete::OnEnabled() {
  if (levelCompleteObject) levelCompleteObject->SetActive(false);
  GameEvents::ShowLevelComplete.Listen(this, &LevelComplete::ShowLevelComplete);
  if (engine::Button* b = nextButton.get()) {
    _clickListener = b->onClick.AddListener([this] { OnNextButtonClick(); });
    // The button that got the listener is remembered, so OnDisabled unhooks that one even if
    // nextButton has been changed since.
    _listenedButton = b;
  }
}

void LevelComplete::OnDisabled() {
  GameEvents::ShowLevelComplete.Remove(this, &LevelComplete::ShowLevelComplete);
  if (engine::Button* b = _listenedButton.get()) b->onClick.RemoveListener(_clickListener);
  _listenedButton = nullptr;
  _clickListener = 0;
}

bool LevelComplete::IsShown() const { return levelCompleteObject && levelCompleteObject->activeInHierarchy(); }

void LevelComplete::ShowLevelComplete() {
  Managers::LevelFlowEvents::LevelCompleteShown.Send();
  if (engine::Text* t = figuresText.get()) {
    const Managers::PuppetCountManager* c = LevelProgressText::CurrentCounter();
    // A negative total becomes 0, because std::clamp needs its upper bound no lower than its lower
    // one. 4 killed of 3 reads as 3 / 3; no counter gives an empty text.
    const int total = c ? std::max(c->totalPuppetsInThisLevel, 0) : 0;
    t->SetText(c ? LevelCompleteBanner::Figures(std::clamp(c->_puppetsKilled, 0, total), total) : "");
  }
  if (levelCompleteObject) levelCompleteObject->SetActive(true);
}

void LevelComplete::OnNextButtonClick() {
  Managers::LevelFlowEvents::NextLevelPressed.Send();
  HideLevelCompleteUi();
}

void LevelComplete::HideLevelCompleteUi() {
  // Hiding is announced while the panel is still up; GameActionEvent goes last, so its handlers
  // find the panel already switched off.
  Managers::LevelFlowEvents::LevelCompleteHiding.Send();
  if (levelCompleteObject) levelCompleteObject->SetActive(false);
  GameEvents::GameActionEvent.Send(Enums::GameState::LevelComplete);
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::LevelComplete;
SMK_REGISTER(LevelComplete, "Torvik.Smackaroo.Scripts.Ui.LevelComplete") {
  SMK_FIELD(nextButton);
  SMK_FIELD(levelCompleteObject);
  SMK_FIELD(figuresText);
  SMK_METHOD(ShowLevelComplete);
  SMK_METHOD(OnNextButtonClick);
  SMK_METHOD(HideLevelCompleteUi);
}
