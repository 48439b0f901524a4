#pragma once
// Runs the game: start-up (assets, project settings, store, screen, audio, input), the first
// scene (the splash, or the game scene in level-designer mode), the frame loop, and for
// headless runs the closing summary: one JSON line on stdout with the stored level count and
// index, the "Killed" total, the levels completed in this run and the frames run.
#include "app/Options.h"

namespace smackaroo {

int RunGame(const Options& options);

}  // namespace smackaroo
