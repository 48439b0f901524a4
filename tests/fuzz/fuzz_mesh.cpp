/*
 * Feeds each input as JSON text to the mesh parser, ignoring the outcome.
 */
#include "FuzzSupport.h"
#include "engine/render/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  std::string error;
  engine::Mesh::FromJsonText(fuzz::Text(data, size), "fuzz.mesh.json", &error);
  return 0;
}
