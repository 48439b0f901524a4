/*
 * Prints the recorded service calls from the data directory, narrowed by the service, call and
 * name given in the options. All matching rows are read into memory first, then written either as
 * one JSON object per line or as an aligned table with a row count. A journal that cannot be read
 * gives a message on the error stream and result 1.
 */
#include "app/JournalCommand.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/store/Store.h"
#include "sdk/Journal.h"

namespace smackaroo {

int RunJournalCommand(const Options& options) {
  const std::string dir = options.dataDir.empty() ? engine::Store::DefaultDirectory() : options.dataDir;
  Journal::Filter filter{options.journalService, options.journalCall, options.journalName};
  std::vector<Journal::Row> rows;
  std::string error;
  if (!Journal::ReadFile(dir, filter, rows, error)) {
    std::cerr << "smackaroo: " << error << "\n";
    return 1;
  }
  if (options.journalJson) {
    for (const Journal::Row& r : rows) {
      nlohmann::json line = {{"id", r.id},       {"frame", r.frame}, {"time", r.time}, {"service", r.service},
                             {"call", r.call},   {"name", r.name}};
      // Parsed so that the arguments appear as nested JSON, not as a quoted string. Exceptions are
      // turned off, so text that does not parse cannot end the listing halfway.
      line["args"] = nlohmann::json::parse(r.args, nullptr, false);
      std::cout << line.dump() << "\n";
    }
    return 0;
  }
  // Starting widths are the lengths of the headings themselves, so short values never squeeze
  // them. The name column stops growing at 40: a name of 55 characters is still printed whole and
  // just pushes its own arguments to the right.
  size_t service = 7, call = 4, name = 4;
  for (const Journal::Row& r : rows) {
    service = std::max(service, r.service.size());
    call = std::max(call, r.call.size());
    name = std::min<size_t>(std::max(name, r.name.size()), 40);
  }
  std::printf("%7s %7s %9s  %-*s  %-*s  %-*s  %s\n", "id", "frame", "time", static_cast<int>(service), "service",
              static_cast<int>(call), "call", static_cast<int>(name), "name", "args");
  for (const Journal::Row& r : rows)
    std::printf("%7lld %7lld %9.3f  %-*s  %-*s  %-*s  %s\n", static_cast<long long>(r.id),
                static_cast<long long>(r.frame), r.time, static_cast<int>(service), r.service.c_str(),
                static_cast<int>(call), r.call.c_str(), static_cast<int>(name), r.name.c_str(), r.args.c_str());
  std::printf("%zu rows\n", rows.size());
  return 0;
}

}  // namespace smackaroo
