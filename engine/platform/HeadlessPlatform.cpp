// The headless front end: no window, no GPU; the screen is a size only.
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {
class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(const PlatformOptions& o) : frameTime_(o.headlessFrameTime > 0 ? o.headlessFrameTime : 1.0f / 60.0f) {
    Screen::width = o.width;
    Screen::height = o.height;
    Screen::dpi = 160;
    Screen::headless = true;
  }
  bool windowed() const override { return false; }
  bool PumpEvents() override { return !quit_; }
  float FrameDelta() override { return frameTime_; }
  void EndFrame() override { TakeDueScreenshot(false); }

 private:
  float frameTime_;
};
}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& o, std::string*) {
  return std::make_unique<HeadlessPlatform>(o);
}

}  // namespace engine
