// The level lists ("LevelSequenceData0", "MatureLevelsData").
#include "FuzzSupport.h"
#include "core/DataSO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  // A new list per input, so nothing parsed from one carries over into the next.
  Torvik::Smackaroo::Scripts::ScriptableData::DataSO list;
  std::string error;
  list.FromJson(fuzz::Text(data, size), &error);
  return 0;
}
