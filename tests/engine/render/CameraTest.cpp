/*
 * Checks the camera's mapping between screen pixels and world space, the choice and order of
 * cameras, and the list of renderers each camera draws. The expected rays are worked out by hand
 * from the field of view and the viewport, which is a fraction of the screen, so the fixture pins
 * the screen to 400x800. The render list tests build small scenes of named boxes and compare the
 * names that Renderer::BuildRenderList returns, in order. Cameras and renderers are found through
 * the shared World, which is therefore reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererComponent.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    // The screen size is static and outlives the test, so it is saved here and put back in
    // TearDown.
    savedW_ = Screen::width;
    savedH_ = Screen::height;
    Screen::width = 400;
    Screen::height = 800;
  }
  void TearDown() override {
    World::Get().Reset();
    Screen::width = savedW_;
    Screen::height = savedH_;
  }
  Camera* MakeCamera(const char* name = "Cam") {
    auto* o = SceneObject::Create(name);
    return o->AddComponent<Camera>();
  }
  int savedW_ = 0, savedH_ = 0;
};

void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, KnownPixelsGiveKnownRaysThroughAViewport) {
  Camera* cam = MakeCamera();
  cam->fieldOfView = 90;  // tan(45) = 1 keeps the numbers plain
  cam->nearClipPlane = 0.5f;
  // The rect is in fractions of the screen with y counted from the bottom: 0.25 * 800 = 200 is the
  // lower edge and 0.75 * 800 = 600 the height.
  cam->rect = {0, 0.25f, 1, 0.75f};  // pixels (0,200)-(400,800): aspect 400/600
  const float a = 400.0f / 600.0f;
  // Directions follow from the place in the viewport, scaled to -1..1. Pixel (300, 650) gives x =
  // 300 / 400 * 2 - 1 = 0.5, times the aspect, and y = 450 / 600 * 2 - 1 = 0.5. Pixel y = 0 lies
  // 200 below the viewport and gives -200 / 600 * 2 - 1 = -1.667, with no clamping.
  struct Case {
    Vec2 pixel;
    Vec3 direction;  // before normalising
  } cases[] = {
      {{200, 500}, {0, 0, 1}},          // viewport centre
      {{400, 800}, {a, 1, 1}},          // top-right corner
      {{0, 200}, {-a, -1, 1}},          // bottom-left corner of the viewport
      {{200, 0}, {0, -1 - 2.0f / 3, 1}},  // below the viewport (the banner strip): extrapolated
      {{300, 650}, {a * 0.5f, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pixel " << c.pixel.x << "," << c.pixel.y);
    Ray r = cam->ScreenPointToRay(c.pixel);
    ExpectVec(r.direction, c.direction.Normalized());
    // Before normalising, z is 1, so multiplying by the near distance of 0.5 gives the point on
    // the near plane.
    ExpectVec(r.origin, c.direction * 0.5f);  // on the near plane
  }
}

TEST_F(CameraTest, ViewportsReachingPastTheScreenAreClipped) {
  Camera* cam = MakeCamera();
  // Both edges are cut to the screen, not just the size. In the second row the viewport runs from
  // 64 to 864 and is cut at 800, leaving 736. In the fourth it runs from -100 to 100 and keeps
  // 100. The last starts at 480, past the right edge, and ends up with no width.
  struct Case {
    Rect rect, pixels;
  } cases[] = {
      {{0, 0, 1, 1}, {0, 0, 400, 800}},
      {{0, 0.08f, 1, 1}, {0, 64, 400, 736}},  // the level camera above the banner: top stays at the edge
      {{0.5f, 0.5f, 0.5f, 0.5f}, {200, 400, 200, 400}},
      {{-0.25f, 0, 0.5f, 1}, {0, 0, 100, 800}},
      {{1.2f, 0, 0.5f, 1}, {400, 0, 0, 800}},
  };
  for (const Case& c : cases) {
    cam->rect = c.rect;
    Rect p = cam->pixelRect();
    EXPECT_NEAR(p.x, c.pixels.x, 1e-3f);
    EXPECT_NEAR(p.y, c.pixels.y, 1e-3f);
    EXPECT_NEAR(p.width, c.pixels.width, 1e-3f);
    EXPECT_NEAR(p.height, c.pixels.height, 1e-3f);
  }
  cam->rect = {0, 0.08f, 1, 1};
  // The aspect uses the clipped height of 736, not the 800 asked for, or the picture would be
  // stretched.
  EXPECT_NEAR(cam->aspect(), 400.0f / 736, 1e-5f);
  // A viewport with no area still gives finite rays.
  cam->rect = {1.2f, 0, 0.5f, 1};
  // The width is zero here, so a plain division by it would give infinity or NaN.
  Ray r = cam->ScreenPointToRay(Vec2{10, 10});
  EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.direction.y));
}

TEST_F(CameraTest, RaysFollowTheCameraPlacement) {
  Camera* cam = MakeCamera();
  cam->fieldOfView = 90;
  cam->transform()->SetPosition({1, 2, 3});
  cam->transform()->SetRotation(Quat::Euler(0, 90, 0));  // forward is +x
  Ray r = cam->ScreenPointToRay(Vec2{200, 400});
  ExpectVec(r.direction, {1, 0, 0});
  // The ray starts on the near plane, so the offset from the camera follows the turned forward
  // axis, x.
  ExpectVec(r.origin, {1 + cam->nearClipPlane, 2, 3});
  Ray up = cam->ScreenPointToRay(Vec2{200, 800});  // top edge: 45 degrees up
  ExpectVec(up.direction, Vec3{1, 1, 0}.Normalized());
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  Camera* cam = MakeCamera();
  cam->rect = {0, 0.08f, 1, 0.92f};
  cam->fieldOfView = 60;
  cam->transform()->SetPosition({0.5f, 1.5f, -6});
  cam->transform()->SetRotation(Quat::Euler(12, -20, 3));
  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-2, 0.5f, 8}, {0.3f, -1, -1}};
  for (Vec3 p : points) {
    // The z of the screen point carries the depth, and ScreenToWorldPoint needs it to find the way
    // back. x and y alone would only give a ray.
    Vec3 s = cam->WorldToScreenPoint(p);
    ExpectVec(cam->ScreenToWorldPoint(s), p, 1e-3f);
    // The ray through that pixel passes through the point.
    Ray r = cam->ScreenPointToRay(s);
    // Measured from the ray's own origin on the near plane, not from the camera. Normalising
    // removes the distance, leaving only the direction to compare.
    Vec3 toP = p - r.origin;
    ExpectVec(toP.Normalized(), r.direction, 1e-3f);
  }
  // Depth is the distance along the view axis.
  Vec3 ahead = cam->transform()->position() + cam->transform()->forward() * 7;
  EXPECT_NEAR(cam->WorldToScreenPoint(ahead).z, 7, 1e-4f);
  Vec3 centre = cam->WorldToScreenPoint(ahead);
  Rect pr = cam->pixelRect();
  EXPECT_NEAR(centre.x, pr.x + pr.width / 2, 1e-2f);
  EXPECT_NEAR(centre.y, pr.y + pr.height / 2, 1e-2f);
}

// Walks through the ways a main camera can be missing: no camera at all, the component disabled,
// its object inactive, and the object destroyed. The untagged camera exists through all but the
// first check and must never step in.
TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = MakeCamera("Plain");
  Camera* tagged = MakeCamera("Tagged");
  ASSERT_TRUE(tagged->sceneObject()->SetTag("MainCamera"));
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->SetEnabled(true);
  tagged->sceneObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->sceneObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), tagged);
  DestroyImmediate(tagged->sceneObject());
  EXPECT_EQ(Camera::main(), nullptr);
  (void)plain;
}

// B comes first with the lowest depth, though it was made second. A and C tie at depth 1 and keep
// the order in which they were enabled.
TEST_F(CameraTest, DrawOrderIsByDepthThenEnabling) {
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  Camera* c = MakeCamera("C");
  a->depth = 1;
  b->depth = -1;
  c->depth = 1;
  auto order = Camera::AllInDrawOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], b);
  EXPECT_EQ(order[1], a);
  EXPECT_EQ(order[2], c);
}

class RenderListTest : public CameraTest {
 protected:
  // Builds a cube on the given layer. The name matters, since the tests compare lists by name; the
  // default camera sits at the origin looking along +z, so z is the distance in front of it.
  MeshRenderer* Box(const char* name, int layer, Vec3 pos) {
    auto* o = SceneObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(pos);
    o->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(PrimitiveShape::Cube));
    return o->AddComponent<MeshRenderer>();
  }
  static std::vector<std::string> Names(const std::vector<RendererComponent*>& list) {
    std::vector<std::string> n;
    for (auto* r : list) n.push_back(r->name());
    return n;
  }
};

TEST_F(RenderListTest, CullingMaskKeepsLayersOutOfACamera) {
  Camera* level = MakeCamera("Level");
  // One bit per layer: this mask has every bit but 11, and the overlay camera's mask has only bit
  // 11. No box is therefore drawn by both cameras.
  level->SetCullingMask(~(1u << 11));  // the level camera leaves the weapon layer out
  Camera* overlay = MakeCamera("Overlay");
  overlay->SetCullingMask(1u << 11);
  Box("Prop", 0, {0, 0, 5});
  Box("Weapon", 11, {0, 0, 2});
  Box("Ragdoll", 6, {0, 0, 9});
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(Renderer::BuildRenderList(*level)), (V{"Prop", "Ragdoll"}));
  EXPECT_EQ(Names(Renderer::BuildRenderList(*overlay)), (V{"Weapon"}));
  EXPECT_TRUE(level->SeesLayer(10));
  EXPECT_FALSE(level->SeesLayer(11));
}

// Every object but Shown has one reason to be left out: disabled, inactive, shadows only, no mesh,
// or a line with a single point, which has no segment to draw.
TEST_F(RenderListTest, HiddenAndEmptyRenderersAreLeftOut) {
  Camera* cam = MakeCamera();
  Box("Shown", 0, {0, 0, 3});
  Box("Disabled", 0, {0, 0, 3})->SetEnabled(false);
  Box("Inactive", 0, {0, 0, 3})->sceneObject()->SetActive(false);
  Box("ShadowsOnly", 0, {0, 0, 3})->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
  auto* noMesh = SceneObject::Create("NoMesh");
  noMesh->AddComponent<MeshRenderer>();
  auto* line = SceneObject::Create("OnePointLine")->AddComponent<LineRenderer>();
  line->SetPositionCount(1);
  EXPECT_EQ(Names(Renderer::BuildRenderList(*cam)), (std::vector<std::string>{"Shown"}));
}

TEST_F(RenderListTest, OpaqueFrontToBackThenTransparentBySortingOrderAndBackToFront) {
  Camera* cam = MakeCamera();
  Box("FarOpaque", 0, {0, 0, 9});
  Box("NearOpaque", 0, {0, 0, 2});
  Material glass("Unlit");
  // The boxes without this material are opaque. At queue 3000 the glass ones are sorted as
  // transparent and come after them.
  glass.renderQueue = 3000;
  auto* farGlass = Box("FarGlass", 0, {0, 0, 8});
  farGlass->SetMaterial(&glass);
  auto* nearGlass = Box("NearGlass", 0, {0, 0, 3});
  nearGlass->SetMaterial(&glass);
  auto* onTop = Box("OnTop", 0, {0, 0, 20});
  onTop->SetMaterial(&glass);
  // At z = 20 this box is the farthest, so by distance alone it would come first among the glass
  // ones. The sorting order outranks distance and puts it last.
  onTop->sortingOrder = 5;
  EXPECT_EQ(Names(Renderer::BuildRenderList(*cam)),
            (std::vector<std::string>{"NearOpaque", "FarOpaque", "FarGlass", "NearGlass", "OnTop"}));
}

}  // namespace
