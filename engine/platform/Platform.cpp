/*
 * Starts the chosen front end, drives one frame at a time and parses the size and inset options.
 * Create checks the screen size, builds the window or headless platform, then applies the safe
 * area, replay, recording and screenshot settings to it. RunFrame calls the front end's virtual
 * methods around World::Frame, and a screenshot request waits in the object until the front end
 * calls TakeDueScreenshot from its end of frame.
 */
#include "engine/platform/Platform.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& o, std::string* error);
std::unique_ptr<Platform> CreateWindowPlatform(const PlatformOptions& o, std::string* error);

Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& o, std::string* error) {
  if (o.width < 16 || o.height < 16 || o.width > 16384 || o.height > 16384) {
    if (error) *error = "screen size " + std::to_string(o.width) + "x" + std::to_string(o.height) + " is out of range";
    return nullptr;
  }
  AppLifecycle::EnsureRegistered();
  PlatformOptions chosen = o;
  if (const char* es = std::getenv("SMK_GLES"); es && std::string_view(es) == "1") chosen.gles = true;
  // Headless receives the untouched options, as the environment override concerns just the
  // window's context. Both factories fill in *error themselves, so a null result is passed
  // straight on.
  std::unique_ptr<Platform> p = o.headless ? CreateHeadlessPlatform(o, error) : CreateWindowPlatform(chosen, error);
  if (!p) return nullptr;
  Screen::safeAreaInsets = o.safeArea;
  if (!(o.safeArea == SafeAreaInsets{})) {
    Rect a = Screen::safeArea();
    Log::Info("Platform: safe area " + std::to_string(static_cast<int>(a.width)) + "x" +
              std::to_string(static_cast<int>(a.height)) + " at (" + std::to_string(static_cast<int>(a.x)) + ", " +
              std::to_string(static_cast<int>(a.y)) + ")");
  }
  // Returning null here also destroys the platform that has already started, which closes its
  // window.
  if (!o.replayPath.empty() && !Input::StartReplay(o.replayPath, error)) return nullptr;
  if (!o.recordPath.empty() && !Input::StartRecording(o.recordPath, error)) return nullptr;
  if (!o.screenshotPath.empty()) p->RequestScreenshot(o.screenshotPath, o.screenshotFrame < 0 ? 1 : o.screenshotFrame);
  return p;
}

bool Platform::RunFrame() {
  // A quit seen while pumping skips the frame, whereas RequestQuit during World::Frame lets that
  // frame finish and ends the loop through the return value.
  if (!PumpEvents()) return false;
  if (AppLifecycle::inBackground()) {
    WaitInBackground();
    return !quit_;
  }
  // Cleared before World::Frame, so a stall requested during this frame counts for the next one.
  // Requests add up: two of 0.1 s lengthen one frame by 0.2 s. In the background this point is not
  // reached and the stall is kept.
  const float stall = stall_;
  stall_ = 0;
  World::Get().Frame(FrameDelta() + stall);
  EndFrame();
  return !quit_;
}

void Platform::RequestScreenshot(const std::string& path, int64_t frame) {
  shotPath_ = path;
  shotFrame_ = frame;
  shotTaken_ = false;
  shotError_.clear();
}

void Platform::TakeDueScreenshot(bool canRead) {
  // The comparison is "at or after", so a request for a frame number that has already passed is
  // served at the next chance.
  if (shotPath_.empty() || Time::frameCount < shotFrame_) return;
  std::string path = shotPath_;
  // Cleared before the attempt, so a request is tried once and a failure is reported, not repeated
  // on later frames.
  shotPath_.clear();
  if (!canRead) {
    shotError_ = "screenshots need the window front end; " + path + " not written";
    Log::Error("Platform: " + shotError_);
    return;
  }
  std::string err;
  if (Renderer::SaveScreenshot(path, &err)) {
    shotTaken_ = true;
    Log::Info("Platform: screenshot of frame " + std::to_string(Time::frameCount) + " written to " + path);
  } else {
    shotError_ = err;
  }
}

bool Platform::ParseScreenSize(std::string_view t, int& w, int& h, std::string* error) {
  auto fail = [&] {
    if (error) *error = "screen size must look like 540x960 (got \"" + std::string(t) + "\")";
    return false;
  };
  size_t x = t.find_first_of("xX");
  if (x == std::string_view::npos || x == 0 || x + 1 >= t.size()) return fail();
  int a = 0, b = 0;
  auto r1 = std::from_chars(t.data(), t.data() + x, a);
  auto r2 = std::from_chars(t.data() + x + 1, t.data() + t.size(), b);
  // Both numbers must use up their whole part: in "540x960x2" the second stops at the next x and
  // the text is refused. The outputs are written after the last check, so a failure leaves w and h
  // as they were.
  if (r1.ec != std::errc() || r1.ptr != t.data() + x || r2.ec != std::errc() || r2.ptr != t.data() + t.size()) return fail();
  if (a < 16 || b < 16 || a > 16384 || b > 16384) {
    if (error) *error = "screen size " + std::string(t) + " is out of range (16..16384 per side)";
    return false;
  }
  w = a;
  h = b;
  return true;
}

bool Platform::ParseSafeArea(std::string_view t, int (&insets)[4], std::string* error) {
  int v[4] = {0, 0, 0, 0};
  const char* p = t.data();
  const char* end = t.data() + t.size();
  for (int i = 0; i < 4; ++i) {
    auto r = std::from_chars(p, end, v[i]);
    bool last = i == 3;
    // The first three numbers must stop at a comma and the fourth at the end of the text. "0,88,0"
    // fails at the third, where r.ptr == end is tested first so that nothing past the view is
    // read.
    if (r.ec != std::errc() || v[i] < 0 || v[i] > 16384 || (last ? r.ptr != end : (r.ptr == end || *r.ptr != ','))) {
      if (error) *error = "safe area must be four insets in pixels, left,top,right,bottom like 0,88,0,68 (got \"" + std::string(t) + "\")";
      return false;
    }
    p = r.ptr + 1;
  }
  for (int i = 0; i < 4; ++i) insets[i] = v[i];
  return true;
}

}  // namespace engine
