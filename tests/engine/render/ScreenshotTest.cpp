// Draws the renderer's test scene in a real window (Xvfb + Mesa in CI) and checks pixels whose
// colour follows from the scene: viewport strip, background, fog, lighting, culling masks of two
// cameras, the polyline, the particle burst and the 3D text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Document.h"
#include "engine/data/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs this under xvfb-run)";
    World::Get().Reset();
    PlatformOptions o;
    o.width = 540;
    o.height = 960;
    o.vsync = false;
    std::string err;
    platform_ = Platform::Create(o, &err);
    ASSERT_TRUE(platform_) << err;
    Resources::SetRoot(fs::path(SMK_ASSETS_DIR) / "Resources");
    DocumentError derr;
    auto doc = ParseDocumentFile(fs::path(SMK_ASSETS_DIR) / "TestScenes" / "RenderTest.scene.json", &derr);
    ASSERT_TRUE(doc) << derr.ToString();
    doc->Instantiate(World::Get().activeScene());
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = {0.6f, 0.62f, 0.7f, 1};
    RenderSettings::fogStartDistance = 8;
    RenderSettings::fogEndDistance = 30;
    shot_ = (fs::temp_directory_path() / ("smk_render_" + std::to_string(::getpid()) + ".png")).string();
  }
  void TearDown() override {
    World::Get().Reset();
    platform_.reset();
    if (!shot_.empty()) fs::remove(shot_);
  }

  Camera* Cam(const char* name) {
    SceneObject* o = World::Get().activeScene()->Find(name);
    return o ? o->GetComponent<Camera>() : nullptr;
  }

  std::unique_ptr<Platform> platform_;
  std::string shot_;
};

struct Px {
  float r, g, b;
};
Px At(const Texture& t, Vec3 screen) {
  Color c = t.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  return {c.r, c.g, c.b};
}
void ExpectColour(Px got, Color want, float tol, const char* what) {
  EXPECT_NEAR(got.r, want.r, tol) << what;
  EXPECT_NEAR(got.g, want.g, tol) << what;
  EXPECT_NEAR(got.b, want.b, tol) << what;
}
// What the lit shader gives a surface of colour c with normal n.
Color Lit(Color c, Vec3 n, const Light& l) {
  float ndl = std::max(0.0f, Vec3::Dot(n.Normalized(), -l.direction()));
  Color a = RenderSettings::ambientLight;
  return {c.r * (a.r + l.color.r * l.intensity * ndl), c.g * (a.g + l.color.g * l.intensity * ndl),
          c.b * (a.b + l.color.b * l.intensity * ndl)};
}
Color FogMix(Color surface, float distance) {
  float f = RenderSettings::FogFactor(distance);
  Color fc = RenderSettings::fogColor;
  return {fc.r + (surface.r - fc.r) * f, fc.g + (surface.g - fc.g) * f, fc.b + (surface.b - fc.b) * f};
}

TEST_F(ScreenshotTest, TestSceneShowsKnownColoursAtKnownPlaces) {
  platform_->RequestScreenshot(shot_, 10);
  for (int i = 0; i < 12 && !platform_->screenshotTaken(); ++i) ASSERT_TRUE(platform_->RunFrame());
  ASSERT_TRUE(platform_->screenshotTaken()) << platform_->screenshotError();
  std::string err;
  auto img = Texture::LoadFile(shot_, &err);
  ASSERT_TRUE(img) << err;
  ASSERT_EQ(img->width(), 540);
  ASSERT_EQ(img->height(), 960);
  const float tol = 4.0f / 255;

  Camera* main = Cam("Main Camera");
  Camera* overlay = Cam("Overlay Camera");
  ASSERT_TRUE(main && overlay);
  Light* sun = World::Get().activeScene()->Find("Sun")->GetComponent<Light>();
  const Vec3 eye = main->transform()->position();

  // The bottom 8 % is outside every viewport: left as the frame's black.
  ExpectColour(At(*img, {270, 30, 0}), {0, 0, 0}, tol, "banner strip");
  // Above the far wall: the main camera's clear colour.
  ExpectColour(At(*img, {10, 950, 0}), {0.2f, 0.3f, 0.5f}, tol, "background");
  // The unlit wall, far away, mixed into the fog colour by distance.
  Vec3 wallPoint{-6, 8, 20};
  ExpectColour(At(*img, main->WorldToScreenPoint(wallPoint)), FogMix({0.25f, 0.22f, 0.3f}, Vec3::Distance(wallPoint, eye)),
               tol, "fogged wall");
  // Lit shapes, nearer than the fog start: surface colour times (ambient + sun).
  ExpectColour(At(*img, main->WorldToScreenPoint({-1.2f, 1.2f, -0.6f})), Lit({0.9f, 0.15f, 0.1f}, {0, 0, -1}, *sun), tol,
               "cube front face");
  Vec3 sphere{1.2f, 1.2f, 0};
  Ray toSphere = main->ScreenPointToRay(main->WorldToScreenPoint(sphere));
  ExpectColour(At(*img, main->WorldToScreenPoint(sphere)), Lit({0.15f, 0.8f, 0.2f}, -toSphere.direction, *sun), 8.0f / 255,
               "sphere facing the camera");

  // Layer 11 is outside the main camera's mask and is the overlay camera's only layer.
  Vec3 weapon{-0.6f, 0.5f, -2};
  Vec3 inOverlay = overlay->WorldToScreenPoint(weapon);
  ASSERT_TRUE(overlay->pixelRect().Contains({inOverlay.x, inOverlay.y}));
  ExpectColour(At(*img, inOverlay), {1, 0, 1}, tol, "weapon through the overlay camera");
  Px whereMainWouldDrawIt = At(*img, main->WorldToScreenPoint(weapon));
  EXPECT_FALSE(whereMainWouldDrawIt.r > 0.9f && whereMainWouldDrawIt.g < 0.1f && whereMainWouldDrawIt.b > 0.9f)
      << "the main camera drew layer 11";

  // The polyline: its colour runs from yellow to orange-yellow; 5/8 of the way along.
  ExpectColour(At(*img, main->WorldToScreenPoint({0.5f, 0.45f, -3})), {1, 0.875f, 0}, tol, "polyline");

  // The particle burst: 80 soft orange dots piled up around the emitter.
  auto* burst = World::Get().activeScene()->Find("Burst")->GetComponent<ParticleSystem>();
  EXPECT_EQ(burst->particleCount(), 80);
  Px fx = At(*img, main->WorldToScreenPoint({0, 2.6f, 0}));
  EXPECT_GT(fx.r, 0.85f);
  EXPECT_GT(fx.g, 0.4f);
  EXPECT_LT(fx.g, 0.7f);
  EXPECT_LT(fx.b, 0.3f);

  // The 3D text: white strokes over the fogged wall inside the text's screen box.
  auto* title = World::Get().activeScene()->Find("Title")->GetComponent<TextMesh>();
  Vec2 half = title->LocalSize() * 0.5f;
  Vec3 c = title->transform()->position();
  Vec3 lo = main->WorldToScreenPoint(c - Vec3{half.x, half.y, 0});
  Vec3 hi = main->WorldToScreenPoint(c + Vec3{half.x, half.y, 0});
  int white = 0, total = 0;
  for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x, ++total) {
      Color p = img->GetPixel(x, y);
      if (p.r > 0.95f && p.g > 0.95f && p.b > 0.95f) ++white;
    }
  ASSERT_GT(total, 1000);
  EXPECT_GT(white, total / 20) << "too little text";
  EXPECT_LT(white, total / 2) << "a solid block is not text";

  EXPECT_EQ(Renderer::LastFrameStats().cameras, 2);
}

TEST_F(ScreenshotTest, ReadPixelsGivesTheBackBufferTopRowFirstAndOpaque) {
  World::Get().Frame(1.0f / 60);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(Renderer::ReadPixels(px, w, h));
  EXPECT_EQ(w, Screen::width);
  EXPECT_EQ(h, Screen::height);
  // Top row first: the top-left pixel is the background, the bottom-left the black strip.
  EXPECT_NEAR(px[0], 0.2 * 255, 4);
  EXPECT_NEAR(px[2], 0.5 * 255, 4);
  size_t lastRow = static_cast<size_t>(h - 1) * w * 4;
  EXPECT_EQ(px[lastRow], 0);
  EXPECT_EQ(px[lastRow + 3], 255);  // opaque: screenshots never come out see-through
  platform_->EndFrame();
}

}  // namespace
