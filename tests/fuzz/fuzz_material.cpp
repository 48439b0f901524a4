/*
 * Feeds each input as JSON text to the material parser and ignores the outcome.
 */
#include "FuzzSupport.h"
#include "engine/render/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  std::string error;
  engine::Material::FromJsonText(fuzz::Text(data, size), "fuzz.mat.json", &error, {});
  return 0;
}
