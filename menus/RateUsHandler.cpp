/*
 * Runs the rating panel from opening to closing. OnEnabled resets the stars and schedules the
 * later button; FillImage lights the stars, reports the rating and branches on its height. Both
 * branches end in a delayed ClosePanel, and disabling the panel cancels whatever is still pending.
 */
#include "menus/RateUsHandler.h"

#include <cmath>

#include "analytics/InvariantNumber.h"
#include "analytics/ProgressionHandler.h"
#include "core/AudioManager.h"
#include "core/PrefsData.h"
#include "engine/core/Log.h"
#include "engine/routines/Invoke.h"

namespace Torvik::Smackaroo::Scripts::Ui {

using Helpers::PrefsData;
using Managers::AudioManager;

namespace {
void Press() {
  if (AudioManager::Instance) AudioManager::Instance->PlaySound("BtnPress");
}
}  // namespace

// Clears the stars of an earlier rating, since the same panel object can be opened again.
void RateUsHandler::OnEnabled() {
  for (auto& star : AllStars)
    if (star) star->SetActive(false);
  if (laterBtn) laterBtn->SetActive(false);
  engine::Invoke(this, "ShowLaterButton", 2.0f);
}

// Keeps a delayed call of this opening from firing into the next one.
void RateUsHandler::OnDisabled() { engine::CancelInvoke(this); }

void RateUsHandler::ShowLaterButton() {
  if (laterBtn) laterBtn->SetActive(true);
}

void RateUsHandler::FillImage(float fillAmount) {
  // The buttons pass fifths (0.2f ... 1.0f); five times a float fifth is a whole star count
  // only up to rounding, and 3.0000001 would light a fourth star.
  const float rateStar = std::round(fillAmount * 5.0f * 1000.0f) / 1000.0f;
  if (ProgressionHandler::Instance) ProgressionHandler::Instance->SendRatingEvent(rateStar);
  // Star i lights when i is below the count: 0.6 gives 3, so indices 0, 1 and 2 light and 3 and 4
  // go dark.
  for (size_t i = 0; i < AllStars.size(); ++i)
    if (AllStars[i]) AllStars[i]->SetActive(static_cast<float>(i) < rateStar);
  if (ProgressionHandler::Instance) ProgressionHandler::Instance->RateUsEvent("RateUs_Stars_" + InvariantNumber::ToText(rateStar));
  // Compares the raw argument, not the rounded count, so the fourth button must pass exactly 0.8f
  // or more.
  if (fillAmount >= 0.8f) {
    PrefsData::HasRatedBefore = 1;
    if (ProgressionHandler::Instance) ProgressionHandler::Instance->RateUsEvent("RateUs_Panel_Opened");
    RateUs();
    Press();
    engine::Invoke(this, "ClosePanel", 1.0f);
  } else {
    LaterClick();
  }
  if (Hand) Hand->SetActive(false);
}

void RateUsHandler::RateUs() {
  Press();
  if (reviewManager) reviewManager->SetActive(true);
}

void RateUsHandler::LaterClick() {
  engine::Log::Info("RateUs_Panel_Closed");
  Press();
  engine::Invoke(this, "ClosePanel", 1.0f);
}

// Cancels pending calls first, so a ClosePanel already scheduled by a rating cannot bring up the
// thank-you panel afterwards.
void RateUsHandler::CloseThis() {
  engine::Log::Info("RateUs_Panel_Closed");
  Press();
  engine::CancelInvoke(this);
  sceneObject()->SetActive(false);
}

// thanksPanel is shown after this object is switched off, so it must not sit beneath it in the
// hierarchy.
void RateUsHandler::ClosePanel() {
  sceneObject()->SetActive(false);
  if (thanksPanel) thanksPanel->ShowThanksPanel();
}

int RateUsHandler::LitStars() const {
  int n = 0;
  for (auto& star : AllStars)
    if (star && star->activeSelf()) ++n;
  return n;
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::RateUsHandler;
SMK_REGISTER(RateUsHandler, "Torvik.Smackaroo.Scripts.Ui.RateUsHandler") {
  SMK_FIELD(Hand);
  SMK_ARRAY(AllStars);
  SMK_FIELD(reviewManager);
  SMK_FIELD(laterBtn);
  SMK_FIELD(thanksPanel);
  SMK_METHOD(FillImage);
  SMK_METHOD(RateUs);
  SMK_METHOD(LaterClick);
  SMK_METHOD(CloseThis);
  SMK_METHOD(ClosePanel);
  SMK_METHOD(ShowLaterButton);
}
