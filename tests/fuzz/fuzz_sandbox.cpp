// The service sandbox file (sandbox.json); the stand-ins read their sections from what it kept.
#include "FuzzSupport.h"
#include "sdk/Sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  Sandbox::LoadFromText(fuzz::Text(data, size), "sandbox.json");
  for (const char* section : {"ads", "remoteConfig", "journal", "menus"}) (void)Sandbox::Section(section).dump();
  return 0;
}
