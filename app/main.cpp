// smackaroo: the game program. Starts the splash scene and plays, in a window or headless.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Game.h"
#include "app/JournalCommand.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  smackaroo::Options options;
  int exitCode = 0;
  if (smackaroo::ParseOptions(argc, argv, options, exitCode) == smackaroo::ParseResult::Exit) return exitCode;
  if (options.journal) return smackaroo::RunJournalCommand(options);
  return smackaroo::RunGame(options);
}
