#pragma once
// Runs the game: start-up (assets, project settings, store, screen, audio, input), the first
// scene (the splash, or the game scene in level-designer mode), the frame loop, and for
// headless runs the closing summary: one JSON line on stdout with the stored level count and
// index, the "Killed" total, the levels completed in this run and the frames run.
#include "app/Options.h"

namespace smackaroo {

// Exit status of a run that should have kept its progress and could not (the store could not
// be opened or written); the log says why.
constexpr int kExitNotSaved = 3;

// Returns the exit status: 0, 1 when the game could not start or a screenshot asked for was not
// written, kExitNotSaved.
int RunGame(const Options& options);

}  // namespace smackaroo
