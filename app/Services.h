#pragma once
// The stand-in services' side of start-up and shut-down: the sandbox file and the event
// journal, both in the data folder.
#include <string>

namespace smackaroo {

void OpenServices(const std::string& dataDir);
void CloseServices();

}  // namespace smackaroo
