#pragma once
// Places the active children of its object in a grid of equal cells, by sibling order.
//
// Each placed child gets anchors at the grid's top-left corner and the cell size; inactive
// children (own flag off) and non-UI children are skipped and keep no cell, so activating a
// placeholder at a sibling index keeps the other children where they were. Children are
// placed by the layout pass (before pointer routing and before drawing), so a child's own
// placement writes are overridden there while it is in the grid.
//
// Cells run along startAxis from startCorner; the number per row (or column) follows from the
// grid's width (Flexible) or is fixed by `constraint`. The block of cells is aligned in the
// grid rectangle by childAlignment. With fitContent the grid sets its own height (rows grow
// downwards, for a grid with vertically equal anchors) or width (column layouts) to the
// cells it needs, padding included, which is what a scroll view's content wants.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct Padding {
  SMK_VALUE_RECORD(Padding)
  int left = 0, right = 0, top = 0, bottom = 0;
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
SMK_ENUM(GridCorner, "Engine.UI.GridCorner", UpperLeft, UpperRight, LowerLeft, LowerRight)
enum class GridAxis { Horizontal, Vertical };
SMK_ENUM(GridAxis, "Engine.UI.GridAxis", Horizontal, Vertical)
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
SMK_ENUM(GridConstraint, "Engine.UI.GridConstraint", Flexible, FixedColumnCount, FixedRowCount)

class GridLayoutGroup : public Behaviour {
  SMK_CLASS(GridLayoutGroup, Behaviour)
 public:
  Padding padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  bool fitContent = false;

  // Writes the cells into the children's layout fields (the layout pass then places them).
  void Arrange();
};

}  // namespace engine
