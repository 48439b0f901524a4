// Input recordings are read from a file: the input is written to one and replayed.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/platform/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  static const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  // The process id keeps parallel runs off each other's file; within one process each input reuses
  // the path.
  static const std::string path = (base / ("smk-fuzz-input-" + std::to_string(::getpid()) + ".rec")).string();
  {
    // The inner scope closes the stream, so the bytes are flushed before StartReplay reads the
    // path; trunc drops what a longer earlier input left.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  if (engine::Input::StartReplay(path, &error)) engine::Input::StopReplay();
  return 0;
}
