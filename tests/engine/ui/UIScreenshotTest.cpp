// The demo screen drawn in a real window (Xvfb in CI) and checked at known pixels: the
// colours of panel, buttons, toggles, fills and the open drop-down, and ink where text is.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "UITestUtil.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "tools/ui_demo/UIDemoScene.h"

using namespace engine;

namespace {

class UIScreenshotTest : public uitest::UITest {};

bool Near(Color a, Color b) {
  const float tol = 3.5f / 255;
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

std::string Show(Color c) {
  return "(" + std::to_string(int(c.r * 255 + 0.5f)) + ", " + std::to_string(int(c.g * 255 + 0.5f)) + ", " +
         std::to_string(int(c.b * 255 + 0.5f)) + ")";
}

// Pixels in a screen rectangle much darker than the panel: the glyphs of a label.
int Ink(const Texture& t, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color c = t.GetPixel(x, y);
      if (c.r + c.g + c.b < 1.0f) ++n;
    }
  return n;
}

TEST_F(UIScreenshotTest, TheDemoScreenShowsWhatItWasBuiltWith) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY (CI runs this under xvfb-run)";

  PlatformOptions o;
  o.width = 540;
  o.height = 960;
  o.title = "ui screenshot test";
  o.resizable = false;
  std::string err;
  std::unique_ptr<Platform> platform = Platform::Create(o, &err);
  ASSERT_TRUE(platform) << err;
  ASSERT_EQ(Screen::width, 540);
  ASSERT_EQ(Screen::height, 960);

  uidemo::UIDemo demo = uidemo::BuildUIDemo();
  demo.dropdown->Show();
  for (int i = 0; i < 600 && (demo.dropdown->IsAnimating() || i < 3); ++i) ASSERT_TRUE(platform->RunFrame());
  ASSERT_FALSE(demo.dropdown->IsAnimating());

  std::filesystem::path file = std::filesystem::path(SMK_BINARY_DIR) / "ui_screenshot_test.png";
  platform->RequestScreenshot(file.string(), Time::frameCount + 1);
  ASSERT_TRUE(platform->RunFrame());
  ASSERT_TRUE(platform->screenshotTaken()) << platform->screenshotError();
  platform.reset();

  std::string lerr;
  std::unique_ptr<Texture> shot = Texture::LoadFile(file, &lerr);
  ASSERT_TRUE(shot) << lerr;
  ASSERT_EQ(shot->width(), 540);
  ASSERT_EQ(shot->height(), 960);
  for (const uidemo::UIDemoPixel& p : uidemo::UIDemoPixels()) {
    Color got = shot->GetPixel(p.x, p.y);  // rows bottom to top: the UI's own y
    EXPECT_TRUE(Near(got, p.color)) << p.what << " at (" << p.x << ", " << p.y << "): got " << Show(got)
                                    << ", want " << Show(p.color);
  }
  EXPECT_GT(Ink(*shot, 130, 790, 410, 850), 400) << "the title is drawn";
  EXPECT_GT(Ink(*shot, 124, 250, 260, 290), 100) << "the caption shows the chosen name";
  EXPECT_EQ(Ink(*shot, 44, 100, 110, 880), 0) << "the panel's margin stays empty";
}

}  // namespace
