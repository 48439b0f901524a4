// The same level drawn through OpenGL ES 3.0 (the phone's) and desktop OpenGL 3.3 core: two
// windowed runs of the game stepping the same fixed frames, compared pixel by pixel.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(SMK_BINARY_DIR) + "/app/smackaroo";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GlesPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    char pattern[] = "/tmp/smackaroo-gles-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
  }
  void TearDown() override {
    if (!scratch.empty()) fs::remove_all(scratch);
  }

  // Draws frame 12 of Level_01 (the level, its shadows and the interface are all up by then) at a
  // quarter of the phone's size and returns the picture; `log` gets what the program printed.
  // Small and early, because the software renderer draws each frame slowly under emulation.
  std::unique_ptr<engine::Texture> Draw(const std::string& name, const std::string& extra, std::string& log) {
    const fs::path shot = scratch / (name + ".png"), err = scratch / (name + ".log");
    // SMK_GLES is cleared so that the desktop run is one even when the suite runs with it set.
    std::string cmd = "env -u SMK_GLES " + kProgram + " --level Level_01 --seed 3 --fixed-step --frames 12 --screen 270x480 --screenshot " +
                      shot.string() + " " + extra + " >/dev/null 2>" + err.string();
    int status = std::system(cmd.c_str());
    log = ReadFile(err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << log;
    if (const char* keep = std::getenv("SMK_SHOT_DIR")) fs::copy_file(shot, fs::path(keep) / ("gles-compare-" + name + ".png"), fs::copy_options::overwrite_existing);
    std::string error;
    auto t = engine::Texture::LoadFile(shot, &error);
    EXPECT_TRUE(t) << error;
    return t;
  }

  fs::path scratch;
};

TEST_F(GlesPictureTest, TheSameLevelLooksTheSameThroughEs30AndDesktop33) {
  std::string esLog, desktopLog;
  auto es = Draw("es30", "--gles", esLog);
  auto desktop = Draw("gl33", "", desktopLog);
  ASSERT_TRUE(es && desktop);
  EXPECT_NE(esLog.find("Renderer: OpenGL ES 3."), std::string::npos) << esLog;
  EXPECT_EQ(desktopLog.find("Renderer: OpenGL ES"), std::string::npos) << desktopLog;
  ASSERT_EQ(es->width(), desktop->width());
  ASSERT_EQ(es->height(), desktop->height());

  // Rounding may differ between drivers by a step or two; a shader that went wrong on one side
  // changes whole areas.
  long off = 0, total = 0, colourful = 0;
  float worst = 0;
  for (int y = 0; y < es->height(); ++y)
    for (int x = 0; x < es->width(); ++x) {
      engine::Color a = es->GetPixel(x, y), b = desktop->GetPixel(x, y);
      float d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
      worst = std::max(worst, d);
      off += d > 3.0f / 255;
      colourful += std::fabs(a.r - a.g) + std::fabs(a.g - a.b) > 0.1f;
      ++total;
    }
  EXPECT_LT(off, total / 1000) << "pixels differing by more than 3/255; worst " << worst * 255;
  EXPECT_GT(colourful, total / 4) << "the level is drawn, not a cleared screen";
}

}  // namespace
