/*
 * Moves a fill image towards the progress of the pending scene load.
 */
#include "core/SplashLoadingBar.h"

#include <algorithm>

#include "core/LevelSequenceManager.h"
#include "engine/core/Time.h"

namespace Torvik::Smackaroo::Scripts::Ui {

void SplashLoadingBar::OnFrame() {
  float target = 0;
  if (Managers::LevelSequenceManager* s = sequence.get())
    if (const auto& op = s->pendingLoad()) target = std::clamp(op->progress() / 0.9f, 0.0f, 1.0f);
  // Only growth is limited by speed; a lower target, such as 0 without a pending load, applies at
  // once.
  _shown = std::min(target, _shown + speed * engine::Time::unscaledDeltaTime);
  if (engine::Image* image = fill.get()) image->SetFillAmount(_shown);
}

}  // namespace Torvik::Smackaroo::Scripts::Ui

using Torvik::Smackaroo::Scripts::Ui::SplashLoadingBar;
SMK_REGISTER(SplashLoadingBar, "Torvik.Smackaroo.Scripts.Ui.SplashLoadingBar") {
  SMK_FIELD(sequence);
  SMK_FIELD(fill);
  SMK_FIELD(speed);
}
