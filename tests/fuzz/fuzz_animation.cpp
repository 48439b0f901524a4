// Clips, controllers and avatars; the first byte picks the kind.
#include "FuzzSupport.h"
#include "engine/animation/AnimationLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  if (size == 0) return 0;
  // The selector byte is left out of the text. Empty input has already returned, so size - 1
  // cannot wrap.
  const std::string text = fuzz::Text(data + 1, size - 1);
  std::string error;
  auto noAssets = [](const std::string&, const engine::ClassInfo&, std::string*) -> engine::Object* { return nullptr; };
  // A first byte of 123 ('{') gives 0, a clip; 97 ('a') gives 1, a controller; 98 gives 2, an
  // avatar.
  switch (data[0] % 3) {
    case 0: engine::ParseAnimationClip(text, "fuzz.anim.json", &error, noAssets); break;
    case 1: engine::ParseAnimatorController(text, "fuzz.controller.json", &error, noAssets); break;
    default: engine::ParseAvatar(text, "fuzz.avatar.json", &error); break;
  }
  return 0;
}
