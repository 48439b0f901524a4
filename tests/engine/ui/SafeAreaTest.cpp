// The safe area: root canvases lay out inside it, so elements anchored to an edge move in by
// that edge's inset and touches find them there; a canvas that ignores it still covers the
// screen; the banner strip stands on the safe area's bottom edge.
#include "UITestUtil.h"
#include "engine/platform/Platform.h"

using namespace uitest;

namespace {

class SafeAreaTest : public UITest {
 protected:
  void TearDown() override {
    Screen::safeAreaInsets = {};
    UITest::TearDown();
  }
  // A 100x50 box anchored (and pivoted) at the given corner of the canvas.
  static RectTransform* Corner(Transform* canvas, Vec2 corner) {
    RectTransform* rt = CreateUIObject("Corner", canvas);
    rt->SetAnchors(corner, corner);
    rt->SetPivot(corner);
    rt->SetSizeDelta({100, 50});
    rt->SetAnchoredPosition({0, 0});
    return rt;
  }
};

TEST_F(SafeAreaTest, InsetsMoveEdgeAnchoredElementsInward) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* topLeft = Corner(canvas, {0, 1});
  RectTransform* bottomRight = Corner(canvas, {1, 0});
  RectTransform* full = Fill("Full", canvas);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(topLeft->WorldRect(), (Rect{0, 910, 100, 50}));
  EXPECT_EQ(bottomRight->WorldRect(), (Rect{440, 0, 100, 50}));

  Screen::safeAreaInsets = {10, 88, 20, 68};  // left, top, right, bottom
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Screen::safeArea(), (Rect{10, 68, 510, 804}));
  EXPECT_EQ(topLeft->WorldRect(), (Rect{10, 960 - 88 - 50, 100, 50}));
  EXPECT_EQ(bottomRight->WorldRect(), (Rect{540 - 20 - 100, 68, 100, 50}));
  EXPECT_EQ(full->WorldRect(), Screen::safeArea());

  // A touch where the box now is reaches it; one in the notch where it was does not.
  topLeft->sceneObject()->AddComponent<Image>();
  EXPECT_EQ(EventSystem::Get().Raycast({50, 860}), topLeft->sceneObject());
  EXPECT_EQ(EventSystem::Get().Raycast({50, 940}), nullptr);

  // Pictures meant to reach under the notch opt out.
  canvas->sceneObject()->GetComponent<Canvas>()->ignoreSafeArea = true;
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(topLeft->WorldRect(), (Rect{0, 910, 100, 50}));
  EXPECT_EQ(full->WorldRect(), (Rect{0, 0, 540, 960}));
}

TEST_F(SafeAreaTest, TheBannerStripStandsOnTheSafeBottomEdge) {
  struct Case {
    SafeAreaInsets insets;
    Rect strip;
    Rect safe;
  } cases[] = {
      {{}, {0, 0, 540, 76.8f}, {0, 0, 540, 960}},
      {{0, 88, 0, 68}, {0, 68, 540, 76.8f}, {0, 68, 540, 804}},
      {{30, 0, 30, 0}, {30, 0, 480, 76.8f}, {30, 0, 480, 960}},
      // Insets wider than the screen: an empty area at the clamped place, never negative.
      {{400, 600, 400, 600}, {400, 600, 0, 0}, {400, 600, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.insets.left << "," << c.insets.top << "," << c.insets.right << ","
                                    << c.insets.bottom);
    Screen::safeAreaInsets = c.insets;
    EXPECT_EQ(Screen::safeArea(), c.safe);
    Rect b = Screen::BannerStrip(0.08f);
    EXPECT_FLOAT_EQ(b.x, c.strip.x);
    EXPECT_FLOAT_EQ(b.y, c.strip.y);
    EXPECT_FLOAT_EQ(b.width, c.strip.width);
    EXPECT_NEAR(b.height, c.strip.height, 1e-3f);
  }
  Screen::safeAreaInsets = {};
  EXPECT_NEAR(Screen::BannerStripTop(0.08f), 0.08f, 1e-6f);
  Screen::safeAreaInsets = {0, 0, 0, 96};
  EXPECT_NEAR(Screen::BannerStripTop(0.08f), 0.18f, 1e-6f);
}

TEST_F(SafeAreaTest, TheOptionTakesFourInsetsOrSaysWhy) {
  int v[4] = {-1, -1, -1, -1};
  EXPECT_TRUE(Platform::ParseSafeArea("0,88,0,68", v));
  EXPECT_EQ(v[1], 88);
  EXPECT_EQ(v[3], 68);
  for (const char* bad : {"", "0,88,0", "0,88,0,68,1", "0;88;0;68", "0,-1,0,0", "a,b,c,d", "0,88,0,68 ", "0,,0,0",
                          "0,99999,0,0"}) {
    std::string error;
    EXPECT_FALSE(Platform::ParseSafeArea(bad, v, &error)) << bad;
    EXPECT_NE(error.find("left,top,right,bottom"), std::string::npos) << bad;
  }
  EXPECT_EQ(v[1], 88) << "a refused text changes nothing";
}

}  // namespace
