/*
 * Lays out active UI children in equal cells and can resize the grid to hold them. Arrange gathers
 * the children, counts the cells that fit, applies fitContent and counts again, then aligns the
 * block and writes each child's anchors, size and position. Resizing has to come before placement,
 * since the counts and the alignment both depend on the grid's rectangle.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/Scratch.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SMK_REGISTER(Padding, "Engine.UI.Padding") {
  SMK_FIELD(left);
  SMK_FIELD(right);
  SMK_FIELD(top);
  SMK_FIELD(bottom);
}

SMK_REGISTER(GridLayoutGroup, "Engine.UI.GridLayoutGroup") {
  SMK_FIELD(padding);
  SMK_FIELD(cellSize);
  SMK_FIELD(spacing);
  SMK_FIELD(startCorner);
  SMK_FIELD(startAxis);
  SMK_FIELD(childAlignment);
  SMK_FIELD(constraint);
  SMK_FIELD(constraintCount);
  SMK_FIELD(fitContent);
}

namespace {
// Rounds up: 7 children in rows of 3 need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

// How many cells fit along one side: at least one.
int FitCount(float length, float pad, float cell, float space) {
  float step = cell + space;
  if (step <= 0) return INT_MAX;
  // The last cell has no gap after it, so one spacing is added before dividing: length 320, cell
  // 100 and spacing 10 give 330 / 110 = 3. The small extra keeps float rounding from losing a cell
  // that fits exactly.
  return std::max(1, static_cast<int>(std::floor((length - pad + space + 0.001f) / step)));
}
}  // namespace

void GridLayoutGroup::Arrange() {
  RectTransform* rt = AsRect(transform());
  SceneObject* self = sceneObject();
  if (!rt || !self) return;

  static Scratch<RectTransform*> scratch;  // arranged on every layout, so every frame
  ScratchLease<RectTransform*> lease(scratch);
  std::vector<RectTransform*>& kids = *lease;
  for (size_t i = 0; i < self->childCount(); ++i) {
    SceneObject* c = self->child(i);
    if (!c->activeSelf()) continue;
    if (RectTransform* crt = AsRect(c->transform())) kids.push_back(crt);
  }
  int n = static_cast<int>(kids.size());
  float padH = static_cast<float>(padding.left + padding.right);
  float padV = static_cast<float>(padding.top + padding.bottom);
  // At least 1, because this count is used as a divisor and as a number of cells.
  int cc = std::max(1, constraintCount);

  auto counts = [&](const Rect& r, int& cx, int& cy) {
    if (constraint == GridConstraint::FixedColumnCount) {
      cx = cc;
      cy = std::max(1, CeilDiv(n, cc));
    } else if (constraint == GridConstraint::FixedRowCount) {
      cy = cc;
      cx = std::max(1, CeilDiv(n, cc));
    } else {
      cx = FitCount(r.width, padH, cellSize.x, spacing.x);
      cy = FitCount(r.height, padV, cellSize.y, spacing.y);
    }
  };

  Rect r = rt->rect();
  int cellCountX = 1, cellCountY = 1;
  counts(r, cellCountX, cellCountY);

  if (fitContent && n > 0) {
    // Size the grid along its free side to the cells it needs; the other side is given.
    bool fitWidth = constraint == GridConstraint::FixedRowCount ||
                    (constraint == GridConstraint::Flexible && startAxis == GridAxis::Vertical);
    int cols, rows;
    if (fitWidth) {
      rows = constraint == GridConstraint::FixedRowCount ? cc : std::clamp(cellCountY, 1, n);
      cols = CeilDiv(n, rows);
    } else {
      cols = constraint == GridConstraint::FixedColumnCount ? cc : std::clamp(cellCountX, 1, n);
      rows = CeilDiv(n, cols);
    }
    // Only the difference between needed and present size is added, so the part of the size that
    // comes from the anchors stays out of it: 320 needed with 100 present adds 220.
    Vec2 sd = rt->sizeDelta();
    if (fitWidth)
      sd.x += padH + cols * cellSize.x + (cols - 1) * spacing.x - r.width;
    else
      sd.y += padV + rows * cellSize.y + (rows - 1) * spacing.y - r.height;
    if (!(sd == rt->sizeDelta())) {
      rt->SetLayoutSizeDelta(sd);
      r = rt->rect();
      // The counts taken before the resize no longer match the rectangle along the fitted side.
      counts(r, cellCountX, cellCountY);
    }
  }
  if (n == 0) return;

  // Relies on the order of GridCorner: odd values are the right corners, and values from 2 up are
  // the lower ones.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int perMain, actualX, actualY;
  if (startAxis == GridAxis::Horizontal) {
    // Limited to n so that alignment uses only occupied cells: 2 children in a grid with room for
    // 5 are aligned as a block of 2.
    perMain = std::clamp(cellCountX, 1, n);
    actualX = perMain;
    actualY = std::clamp(cellCountY, 1, CeilDiv(n, perMain));
  } else {
    perMain = std::clamp(cellCountY, 1, n);
    actualY = perMain;
    actualX = std::clamp(cellCountX, 1, CeilDiv(n, perMain));
  }
  Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
  float startX = padding.left + (r.width - padH - required.x) * HorizontalFraction(childAlignment);
  float startY = padding.top + (r.height - padV - required.y) * VerticalFractionFromTop(childAlignment);

  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis == GridAxis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors the column for right-hand corners: of 3 columns, index 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    float x = startX + (cellSize.x + spacing.x) * px;
    float y = startY + (cellSize.y + spacing.y) * py;
    Vec2 p = kids[i]->pivot();
    // Offsets run from the top-left anchor to the child's pivot, with y negative because it grows
    // upwards. A cell of 100 at x 110, y 0 with a centred pivot lands at (160, -50).
    kids[i]->SetLayoutValues({0, 1}, {0, 1}, cellSize, {x + cellSize.x * p.x, -(y + cellSize.y * (1 - p.y))});
  }
}

}  // namespace engine
