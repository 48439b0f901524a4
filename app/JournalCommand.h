#pragma once
// `smackaroo --journal [--data-dir D] [--service S] [--call C] [--name N] [--json]`: prints the
// stand-in services' event journal of a data folder, oldest row first, as a table (or one JSON
// object per row). Filters are exact texts or globs with * and ?.
#include "app/Options.h"

namespace smackaroo {

int RunJournalCommand(const Options& options);

}  // namespace smackaroo
