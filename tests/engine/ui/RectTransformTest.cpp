// Rect layout: anchors, pivots and sizes inside a parent, canvas scaling, and how placement
// written through the transform API, reparenting and copies are laid out.
#include <cmath>

#include "UITestUtil.h"
#include "engine/core/Clone.h"
#include "engine/data/Document.h"

using namespace engine;
using uitest::ExpectRect;

namespace {

class RectTransformTest : public uitest::UITest {};

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect screen;  // expected, inside a 200x100 parent centred on a 540x960 screen (170,430)-(370,530)
};

TEST_F(RectTransformTest, AnchorsPivotsAndSizesGiveTheScreenRect) {
  const RectCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 20}, {245, 470, 50, 20}},
      {"centred, moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -5}, {50, 20}, {255, 465, 50, 20}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 20}, {170, 430, 50, 20}},
      {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, {325, 495, 40, 30}},
      {"pivot top-left at the centre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {50, 20}, {270, 460, 50, 20}},
      {"fills the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {170, 430, 200, 100}},
      {"fills with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {180, 435, 180, 90}},
      {"stretched bar along the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 20}, {170, 510, 200, 20}},
      {"left half, shifted right", {0, 0}, {.5f, 1}, {0, .5f}, {10, 0}, {0, 0}, {180, 430, 100, 100}},
  };
  RectTransform* canvas = MakeCanvas();
  RectTransform* parent = Box("Parent", canvas, {0, 0}, {200, 100});
  ExpectRect(parent->WorldRect(), {170, 430, 200, 100}, "parent");
  for (const RectCase& c : cases) {
    RectTransform* rt = CreateUIObject(c.name, parent);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->WorldRect(), c.screen, c.name);
    // the position of the pivot on screen is the transform's world position
    Vec3 p = rt->position();
    EXPECT_NEAR(p.x, c.screen.x + c.pivot.x * c.screen.width, 1e-3f) << c.name;
    EXPECT_NEAR(p.y, c.screen.y + c.pivot.y * c.screen.height, 1e-3f) << c.name;
  }
}

struct ScaleCase {
  int w, h;
  CanvasScaleMode mode;
  Vec2 reference;
  float match, constant;
  float expected;
};

TEST_F(RectTransformTest, CanvasScalesWithTheScreen) {
  const ScaleCase cases[] = {
      {540, 960, CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, 1, 0.5f},
      {1080, 1920, CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 1, 1, 1.0f},
      {1080, 960, CanvasScaleMode::ScaleWithScreenSize, {540, 960}, 0, 1, 2.0f},
      {1080, 960, CanvasScaleMode::ScaleWithScreenSize, {540, 960}, 1, 1, 1.0f},
      {1080, 960, CanvasScaleMode::ScaleWithScreenSize, {540, 960}, 0.5f, 1, std::sqrt(2.0f)},
      {540, 960, CanvasScaleMode::ConstantPixelSize, {1080, 1920}, 0, 2, 2.0f},
  };
  RectTransform* rt = CreateUIObject("Canvas");
  auto* canvas = rt->sceneObject()->AddComponent<Canvas>();
  RectTransform* fill = Fill("Fill", rt);
  RectTransform* box = Box("Box", rt, {0, 0}, {100, 100});
  for (const ScaleCase& c : cases) {
    Screen::width = c.w;
    Screen::height = c.h;
    canvas->scaleMode = c.mode;
    canvas->referenceResolution = c.reference;
    canvas->matchWidthOrHeight = c.match;
    canvas->scaleFactor = c.constant;
    Canvas::ForceUpdateCanvases();
    std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f) << what;
    ExpectRect(fill->WorldRect(), Rect(0, 0, c.w, c.h), what.c_str());
    float side = 100 * c.expected;
    ExpectRect(box->WorldRect(), Rect(c.w * 0.5f - side / 2, c.h * 0.5f - side / 2, side, side), what.c_str());
  }
}

TEST_F(RectTransformTest, PlacementWrittenThroughTheTransformStaysAnchored) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* parent = Box("Parent", canvas, {0, 0}, {200, 100});
  RectTransform* marker = CreateUIObject("Marker", parent);
  marker->SetAnchors({0, 0}, {0, 0});
  marker->SetSizeDelta({10, 10});
  // an aim marker put at a screen point, as game code does with world positions
  marker->SetPosition({300, 500, 0});
  Vec2 ap = marker->anchoredPosition();
  EXPECT_NEAR(ap.x, 130, 1e-3f);
  EXPECT_NEAR(ap.y, 70, 1e-3f);
  // the parent grows around its centre; the marker keeps its place from the bottom-left corner
  parent->SetSizeDelta({400, 100});
  Vec3 p = marker->position();
  EXPECT_NEAR(p.x, 70 + 130, 1e-3f);
  EXPECT_NEAR(p.y, 430 + 70, 1e-3f);
  // a layout pass changes nothing more
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(marker->position().x, 200, 1e-3f);
}

TEST_F(RectTransformTest, CopiesAndReparentedElementsAreLaidOutByTheirAnchors) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* small = Box("Small", canvas, {0, 0}, {100, 100});
  RectTransform* badge = CreateUIObject("Badge", small);
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetPivot({1, 1});
  badge->SetSizeDelta({20, 20});
  badge->SetAnchoredPosition({0, 0});
  ExpectRect(badge->WorldRect(), {300, 510, 20, 20}, "in the small box");

  // a copy made under the full canvas without keeping world placement sits in its top-right corner
  SceneObject* copy = Instantiate(badge->sceneObject(), canvas, false);
  Canvas::ForceUpdateCanvases();
  ExpectRect(GetRectTransform(copy)->WorldRect(), {520, 940, 20, 20}, "copy under the canvas");

  // moving the original keeping its local values does the same
  badge->SetParent(canvas, false);
  Canvas::ForceUpdateCanvases();
  ExpectRect(badge->WorldRect(), {520, 940, 20, 20}, "reparented");

  // and keeping the world placement keeps it on screen where it is
  badge->SetParent(small, true);
  Canvas::ForceUpdateCanvases();
  ExpectRect(badge->WorldRect(), {520, 940, 20, 20}, "back, world kept");
}

TEST_F(RectTransformTest, DocumentsPlaceElementsByTheirAnchors) {
  // a local position written next to the rect fields does not move the element
  const char* doc = R"({"objects": [{
    "name": "HUD",
    "rectTransform": {},
    "components": [{"class": "Canvas", "fields": {"scaleMode": "ConstantPixelSize"}}],
    "children": [{
      "name": "Counter",
      "transform": {"localPosition": [5, 5, 0]},
      "rectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                        "anchoredPosition": [-10, -20], "sizeDelta": [120, 40]},
      "components": [{"class": "Image", "fields": {"color": [1, 0, 0, 1]}}]
    }]
  }]})";
  DocumentError err;
  auto table = ParseDocumentText(doc, "hud.scene.json", &err);
  ASSERT_TRUE(table) << err.ToString();
  auto roots = table->Instantiate(World::Get().activeScene());
  ASSERT_EQ(roots.size(), 1u);
  Canvas::ForceUpdateCanvases();
  RectTransform* counter = GetRectTransform(roots[0]->child(0));
  ASSERT_TRUE(counter);
  ExpectRect(counter->WorldRect(), {540 - 10 - 120, 960 - 20 - 40, 120, 40}, "counter in the top-right corner");
  EXPECT_EQ(EventSystem::Get().Raycast({500, 920}), counter->sceneObject());
}

TEST_F(RectTransformTest, ScreenResizeLaysEverythingOutAgain) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* bar = CreateUIObject("Bar", canvas);
  bar->SetAnchors({0, 0}, {1, 0});
  bar->SetPivot({0.5f, 0});
  bar->SetSizeDelta({0, 50});
  bar->SetAnchoredPosition({0, 0});
  ExpectRect(bar->WorldRect(), {0, 0, 540, 50}, "before");
  Screen::width = 800;
  Screen::height = 600;
  Canvas::ForceUpdateCanvases();
  ExpectRect(bar->WorldRect(), {0, 0, 800, 50}, "after");
}

}  // namespace
