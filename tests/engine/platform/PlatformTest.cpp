/*
 * Creates the platform front end from options and checks what it sets up: the screen size, the
 * frame clock, the replay file and the reasons for refusing. Platform::Create fills in Screen, and
 * RunFrame then advances the world and Time until a quit is requested. The last test builds the
 * same camera under the headless and the window front end and expects the same rays from both; it
 * needs a display and is skipped without one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Get().Reset(); }
  void TearDown() override { World::Get().Reset(); }
};

TEST_F(PlatformTest, ScreenSizeOption) {
  struct Case {
    const char* text;
    bool ok;
    // Compared only for accepted rows. The text 8x8 is well formed and still refused, as is
    // 99999x100, so the size has to lie within limits at both ends.
    int w, h;
  } cases[] = {
      {"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"540", false, 0, 0},   {"x960", false, 0, 0},
      {"540x", false, 0, 0},       {"540x960x2", false, 0, 0},      {"-5x10", false, 0, 0}, {"8x8", false, 0, 0},
      {"540 x 960", false, 0, 0},  {"99999x100", false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    std::string err;
    EXPECT_EQ(Platform::ParseScreenSize(c.text, w, h, &err), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    } else {
      EXPECT_FALSE(err.empty()) << c.text;
    }
  }
}

TEST_F(PlatformTest, HeadlessStepsAFixedFrameTimeAndCannotTakeScreenshots) {
  PlatformOptions o;
  o.headless = true;
  o.width = 300;
  o.height = 600;
  auto p = Platform::Create(o);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->windowed());
  EXPECT_EQ(Screen::width, 300);
  EXPECT_EQ(Screen::height, 600);
  EXPECT_TRUE(Screen::headless);
  p->RequestScreenshot("/tmp/never.png", 2);
  // The capture starts after the request, so the error counted below is the one logged while
  // frames run. Three frames must log it once, not once each.
  LogCapture log;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(p->RunFrame());
  EXPECT_EQ(Time::frameCount, 3);
  // Three steps of 1/60 s give 0.05 s however long the frames really took.
  EXPECT_NEAR(Time::unscaledTime, 3.0f / 60, 1e-6f);
  EXPECT_FALSE(p->screenshotTaken());
  EXPECT_NE(p->screenshotError().find("window front end"), std::string::npos);
  EXPECT_EQ(log.Count(LogLevel::Error, "screenshot"), 1);
  // The quit takes effect at the next RunFrame, which returns false to end the caller's loop.
  p->RequestQuit();
  EXPECT_FALSE(p->RunFrame());
}

TEST_F(PlatformTest, CreateRefusesABadReplayFile) {
  PlatformOptions o;
  o.headless = true;
  o.replayPath = "/nonexistent/dir/session.jsonl";
  std::string err;
  LogCapture log;
  EXPECT_EQ(Platform::Create(o, &err), nullptr);
  EXPECT_NE(err.find("cannot read"), std::string::npos);
}

// Places a camera with a fixed pose and viewport and returns its rays through five pixels. Four of
// them are fixed; the last depends on the size, (135, 720) for 540x960. The camera is destroyed
// before returning, so a second call starts without it.
std::vector<Ray> RaysFor(int w, int h) {
  auto* cam = SceneObject::Create("Cam")->AddComponent<Camera>();
  cam->rect = {0, 0.08f, 1, 0.92f};
  cam->transform()->SetPosition({0, 2, -5});
  cam->transform()->SetRotation(Quat::Euler(10, 0, 0));
  std::vector<Ray> out;
  for (Vec2 px : {Vec2{0, 0}, Vec2{270, 480}, Vec2{539, 959}, Vec2{100, 300}, Vec2{w * 0.25f, h * 0.75f}})
    out.push_back(cam->ScreenPointToRay(px));
  DestroyImmediate(cam->sceneObject());
  return out;
}

TEST_F(PlatformTest, HeadlessAndWindowFrontEndsComputeTheSameCameraRays) {
  // Opening a window needs a display, so the test is skipped rather than failed on a machine that
  // has none.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
  PlatformOptions o;
  o.width = 540;
  o.height = 960;
  o.headless = true;
  std::vector<Ray> headless;
  {
    // The inner block destroys the headless platform before the window one is created, so the two
    // never exist together. The rays are copied out first.
    auto p = Platform::Create(o);
    ASSERT_TRUE(p);
    headless = RaysFor(Screen::width, Screen::height);
  }
  o.headless = false;
  std::string err;
  auto p = Platform::Create(o, &err);
  ASSERT_TRUE(p) << err;
  EXPECT_TRUE(p->windowed());
  ASSERT_EQ(Screen::width, 540);
  ASSERT_EQ(Screen::height, 960);
  std::vector<Ray> window = RaysFor(Screen::width, Screen::height);
  ASSERT_EQ(window.size(), headless.size());
  for (size_t i = 0; i < window.size(); ++i) {
    EXPECT_EQ(window[i].origin, headless[i].origin) << i;
    EXPECT_EQ(window[i].direction, headless[i].direction) << i;
  }
}

}  // namespace
