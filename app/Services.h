#pragma once
// The stand-in services' side of start-up and shut-down: the sandbox file and the event
// journal, both in the data folder.
#include <string>

namespace smackaroo {

void OpenServices(const std::string& dataDir);
// Ad services: the app-state feed of the ad SDK and the launch's primary-network choice (before
// the first scene loads, so before any ad manager exists).
void StartAdServices();
void CloseServices();

}  // namespace smackaroo
