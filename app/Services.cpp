#include "app/Services.h"

#include "sdk/Journal.h"
#include "sdk/Sandbox.h"

namespace smackaroo {

void OpenServices(const std::string& dataDir) {
  Sandbox::Load(dataDir);
  Journal::SetMaxBytes(Sandbox::Get().journal.maxBytes);
  Journal::Open(dataDir);
}

void CloseServices() { Journal::Close(); }

}  // namespace smackaroo
