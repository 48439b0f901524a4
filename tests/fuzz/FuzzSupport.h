#pragma once
// Shared set-up of the harnesses: quiet logs and the game's classes and project settings, once.
#include <cstdint>
#include <string>

namespace fuzz {

void SetUpOnce();
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
