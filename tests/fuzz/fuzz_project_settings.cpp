/*
 * Parses each input as project settings text, after SetUpOnce has loaded the real ones.
 */
#include "FuzzSupport.h"
#include "engine/data/ProjectSettingsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  std::string error;
  engine::LoadProjectSettingsText(fuzz::Text(data, size), "ProjectSettings.json", &error);
  return 0;
}
