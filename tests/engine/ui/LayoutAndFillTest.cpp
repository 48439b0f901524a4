// The grid places active children by sibling order (a placeholder keeps a card's cell), and
// image fills cover the part of the rectangle their method, origin and amount say.
#include <algorithm>
#include <cmath>
#include <vector>

#include "UITestUtil.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;
using uitest::ExpectRect;

namespace {

class LayoutAndFillTest : public uitest::UITest {};

TEST_F(LayoutAndFillTest, GridPlacesActiveChildrenBySiblingOrder) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* gridRt = Box("Grid", canvas, {0, 0}, {340, 400});  // x 100..440, y 280..680
  auto* grid = gridRt->sceneObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {20, 10};
  grid->padding = {10, 0, 5, 0};
  std::vector<RectTransform*> cards;
  for (int i = 0; i < 5; ++i) cards.push_back(Box(("Card" + std::to_string(i)).c_str(), gridRt, {0, 0}, {10, 10}));
  Canvas::ForceUpdateCanvases();
  auto cell = [](int col, int row) { return Rect(100 + 10 + col * 120.0f, 680 - 5 - 80 - row * 90.0f, 100, 80); };
  // 340 wide with 10 padding: floor((340 - 10 + 20) / 120) = 2 columns
  for (int i = 0; i < 5; ++i) ExpectRect(cards[i]->WorldRect(), cell(i % 2, i / 2), cards[i]->name().c_str());

  // a card taken out and an inactive placeholder at its index: the others close up...
  cards[1]->SetParent(canvas, true);
  RectTransform* placeholder = Box("Placeholder", gridRt, {0, 0}, {10, 10});
  placeholder->sceneObject()->SetActive(false);
  placeholder->SetSiblingIndex(1);
  Canvas::ForceUpdateCanvases();
  ExpectRect(cards[2]->WorldRect(), cell(1, 0), "closed up");
  // ...and the active placeholder keeps the card's cell
  placeholder->sceneObject()->SetActive(true);
  Canvas::ForceUpdateCanvases();
  ExpectRect(placeholder->WorldRect(), cell(1, 0), "placeholder");
  ExpectRect(cards[2]->WorldRect(), cell(0, 1), "card 2 back in place");

  // fitting the content: the grid grows to hold its rows
  grid->fitContent = true;
  gridRt->SetAnchors({0.5f, 1}, {0.5f, 1});
  gridRt->SetPivot({0.5f, 1});
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(gridRt->rect().height, 5 + 3 * 80 + 2 * 10);
}

struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  float amount;
  bool clockwise;
  float area;         // fraction of the 100x100 image
  Rect bounds;        // screen box of what is drawn
};

TEST_F(LayoutAndFillTest, FillsCoverTheirShare) {
  const Rect full{220, 430, 100, 100};
  const FillCase cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, 0.3f, true, 0.3f, {220, 430, 30, 100}},
      {"horizontal from the right", FillMethod::Horizontal, 1, 0.3f, true, 0.3f, {290, 430, 30, 100}},
      {"vertical from the bottom", FillMethod::Vertical, 0, 0.25f, true, 0.25f, {220, 430, 100, 25}},
      {"vertical from the top", FillMethod::Vertical, 1, 0.25f, true, 0.25f, {220, 505, 100, 25}},
      {"radial from the top, clockwise, a quarter", FillMethod::Radial360, 2, 0.25f, true, 0.25f, {270, 480, 50, 50}},
      {"radial from the top, counter-clockwise", FillMethod::Radial360, 2, 0.25f, false, 0.25f, {220, 480, 50, 50}},
      {"radial from the bottom, half", FillMethod::Radial360, 0, 0.5f, true, 0.5f, {220, 430, 50, 100}},
      {"radial to the first corner", FillMethod::Radial360, 2, 0.125f, true, 0.125f, {270, 480, 50, 50}},
      // the sweep is by angle: 36 degrees short of full leaves a triangle of 50 x 50 tan 36 / 2
      {"radial from the right, nearly full", FillMethod::Radial360, 1, 0.9f, true, 1 - 0.125f * std::tan(36 * kDeg2Rad), full},
      {"empty", FillMethod::Radial360, 1, 0.0f, true, 0.0f, {}},
  };
  RectTransform* canvas = MakeCanvas();
  Image* img = ImageBox("Dial", canvas, {0, 0}, {100, 100});
  img->type = ImageType::Filled;
  for (const FillCase& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    img->fillClockwise = c.clockwise;
    UIDrawList list;
    img->Populate(list, UIDrawContext{});
    float area = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    const auto& v = list.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
      Vec2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
      area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    for (const UIVertex& p : v) {
      x0 = std::min(x0, p.position.x);
      y0 = std::min(y0, p.position.y);
      x1 = std::max(x1, p.position.x);
      y1 = std::max(y1, p.position.y);
      // texture coordinates follow the position, so the picture is cut, not squeezed
      EXPECT_NEAR(p.uv.x, (p.position.x - full.x) / full.width, 1e-4f) << c.name;
      EXPECT_NEAR(p.uv.y, (p.position.y - full.y) / full.height, 1e-4f) << c.name;
    }
    EXPECT_NEAR(area, c.area * 10000, 1.0f) << c.name;
    if (c.area > 0) ExpectRect(Rect(x0, y0, x1 - x0, y1 - y0), c.bounds, c.name);
  }
  // a simple image ignores its fill amount
  img->type = ImageType::Simple;
  img->fillAmount = 0.1f;
  UIDrawList list;
  img->Populate(list, UIDrawContext{});
  EXPECT_EQ(list.triangleCount(), 2u);
}

// A rounded image covers its rectangle less the four corners outside the quarter circles, keeps
// every vertex inside the rounded box and maps its picture as the square rectangle does; a
// radius over half the shorter side is clamped, and no radius draws the two triangles.
TEST_F(LayoutAndFillTest, RoundedCornersCutTheCornersOnly) {
  struct Case {
    const char* name;
    float radius, expectedRadius;
  };
  const Case cases[] = {{"no radius", 0, 0}, {"radius 20", 20, 20}, {"radius past half the height", 500, 30}};
  RectTransform* canvas = MakeCanvas();
  Image* img = ImageBox("Button", canvas, {0, 0}, {160, 60});
  const Rect full{190, 450, 160, 60};
  for (const Case& c : cases) {
    img->cornerRadius = c.radius;
    UIDrawList list;
    img->Populate(list, UIDrawContext{});
    const auto& v = list.vertices();
    float area = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
      Vec2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
      area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    float r = c.expectedRadius;
    // the fans are polygons inscribed in the quarter circles: a little under the exact area
    float exact = full.width * full.height - (4 - kPi) * r * r;
    EXPECT_NEAR(area, exact, r > 0 ? 0.01f * exact : 1.0f) << c.name;
    EXPECT_LE(area, exact + 1.0f) << c.name;
    for (const UIVertex& p : v) {
      EXPECT_NEAR(p.uv.x, (p.position.x - full.x) / full.width, 1e-4f) << c.name;
      EXPECT_NEAR(p.uv.y, (p.position.y - full.y) / full.height, 1e-4f) << c.name;
      // inside the rounded box: within r of the inner rectangle
      float dx = std::max({full.x + r - p.position.x, 0.0f, p.position.x - (full.x + full.width - r)});
      float dy = std::max({full.y + r - p.position.y, 0.0f, p.position.y - (full.y + full.height - r)});
      EXPECT_LE(std::hypot(dx, dy), r + 1e-3f) << c.name;
    }
    if (c.radius == 0) {
      EXPECT_EQ(list.triangleCount(), 2u);
    }
  }
}

}  // namespace
